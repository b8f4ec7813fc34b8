// dBASE IV/5 and 7 tables, which no peer writes (and dbfread misreads), built byte by byte from
// the format as documented: IV memo blocks, level-7 descriptors, driver names and binary types.
#include <gtest/gtest.h>

#include <cstring>

#include "DbaseTestSupport.h"
#include "platform/dbase/Table.h"

namespace {

using dbtest::FieldSpec;

std::uint32_t le32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

std::string be(std::uint64_t v, int bytes) {
    std::string out(bytes, '\0');
    for (int i = 0; i < bytes; ++i) out[bytes - 1 - i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// Level 7's sortable double: sign bit flipped for positives, all bits inverted for negatives.
std::string orderedDouble(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    bits = d >= 0 ? bits | 0x8000000000000000ULL : ~bits;
    return be(bits, 8);
}

const std::vector<FieldSpec> kLevel4Fields = {{"TITULO", 'C', 12}, {"SINOPSE", 'M', 10}};

struct Level4Table {
    dbtest::TempDir dir;
    std::string dbf = dir.file("Filme.DBF");
    std::string dbt = dir.file("Filme.DBT");
    std::vector<std::uint32_t> blocks;

    Level4Table() {
        dbtest::DbfImage image;
        image.version = 0x8B;
        image.driverId = 0x25;  // cp850, Brazilian Portuguese
        image.fields = kLevel4Fields;
        // 1024-byte blocks, as the old engine wrote them; the second memo spans two blocks.
        dbtest::writeAll(
            dbt, dbtest::dbt4Image({"Cora\x87\xC6o", std::string(1500, 'x')}, 1024, &blocks));
        image.records = {
            dbtest::recordBytes(kLevel4Fields, {"S\xC6o Paulo", std::to_string(blocks[0])}),
            dbtest::recordBytes(kLevel4Fields, {"Longo", std::to_string(blocks[1])}),
            dbtest::recordBytes(kLevel4Fields, {"Sem memo", ""})};
        dbtest::writeAll(dbf, image.bytes());
    }
};

}  // namespace

TEST(LevelFour, ReadsMemosOfAnyBlockSizeInTheFilesCodePage) {
    Level4Table t;
    auto table = dbase::Table::open(t.dbf);
    EXPECT_EQ(table->versionByte(), 0x8B);
    EXPECT_EQ(table->read(1).values, (std::vector<std::string>{"S\xE3o Paulo", "Cora\xE7\xE3o"}));
    EXPECT_EQ(table->read(2).values[1], std::string(1500, 'x'));
    EXPECT_EQ(table->read(3).values[1], "");
}

TEST(LevelFour, RewrittenMemoGoesToFreshBlocksBeforeTheRecordPointsThere) {
    Level4Table t;
    const std::string before = dbtest::readAll(t.dbt);
    ASSERT_EQ(le32(before, 0), 4u);  // header, 1 block, 2 blocks: next free is 4
    auto table = dbase::Table::open(t.dbf);
    dbase::Record r = table->read(1);
    r.values[1] = "Um texto novo, com acentua\xE7\xE3o";
    table->rewrite(1, r);
    dbase::Record added = table->blankRecord();
    added.values = {"Novo", std::string(2000, 'y')};
    EXPECT_EQ(table->append(added), 4u);

    const std::string after = dbtest::readAll(t.dbt);
    // The old memos are untouched; the new ones follow them, in the level-IV block form.
    EXPECT_EQ(after.substr(0, 4 * 1024).substr(4), before.substr(4));
    EXPECT_EQ(after.substr(4 * 1024, 8),
              std::string("\xFF\xFF\x08\x00", 4) + std::string("\x25\0\0\0", 4));
    EXPECT_EQ(after.substr(4 * 1024 + 8, 29), "Um texto novo, com acentua\x87\xC6o");
    EXPECT_EQ(le32(after, 5 * 1024 + 4), 2008u);
    EXPECT_EQ(le32(after, 0), 7u);  // 2008 bytes take two blocks
    EXPECT_EQ(after.size(), 7 * 1024u);
    EXPECT_EQ(dbtest::readAll(t.dbf).substr(32 + 2 * 32 + 1 + 13, 10), "         4");

    auto again = dbase::Table::open(t.dbf);
    EXPECT_EQ(again->read(1).values[1], "Um texto novo, com acentua\xE7\xE3o");
    EXPECT_EQ(again->read(4).values[1], std::string(2000, 'y'));
    // A memo emptied points nowhere.
    r = again->read(2);
    r.values[1] = "";
    again->rewrite(2, r);
    EXPECT_EQ(dbtest::readAll(t.dbf).substr(32 + 2 * 32 + 1 + 23 + 13, 10), std::string(10, ' '));
}

TEST(LevelSeven, ReadsDescriptorsDriverNameAndBinaryTypes) {
    const std::vector<FieldSpec> fields = {{"ID", '+', 4},     {"NOME", 'C', 10},
                                           {"QTD", 'I', 4},    {"PESO", 'O', 8},
                                           {"QUANDO", '@', 8}, {"VALOR", 'N', 6, 2}};
    dbtest::DbfImage image;
    image.version = 0x04;
    image.driverName = "DB850PT0";
    image.fields = fields;
    // 2024-01-15 12:30:45: days since 0001-01-01, counted from one as the old engine does.
    const double when = (738899.0 + 1) * 86400000.0 + 45045000.0;
    image.records = {be(0x80000001, 4) + "Jo\x84o      " + be(0x80000000 - 5, 4) +
                         orderedDouble(2.5) + orderedDouble(when) + "  1.50",
                     std::string(4, '\0') + "          " + std::string(4, '\0') +
                         orderedDouble(-0.25) + std::string(8, '\0') + "      "};
    dbtest::TempDir dir;
    const std::string path = dir.file("Nivel7.dbf");
    dbtest::writeAll(path, image.bytes());

    auto table = dbase::Table::open(path);
    ASSERT_EQ(table->fields().size(), 6u);
    EXPECT_EQ(table->fields()[4].name, "QUANDO");
    EXPECT_TRUE(table->fields()[0].isNumeric());
    EXPECT_FALSE(table->fields()[4].isNumeric());
    EXPECT_EQ(table->read(1).values,
              (std::vector<std::string>{"1", "Jo\xE4o", "-5", "2.5", "20240115 12:30:45", "1.50"}));
    EXPECT_EQ(table->read(2).values, (std::vector<std::string>{"", "", "", "-0.25", "", ""}));

    // Writes keep the level's own forms.
    dbase::Record r = table->read(2);
    r.values[2] = "7";
    r.values[1] = "Andr\xE9";
    table->rewrite(2, r);
    const std::string stored = dbtest::readAll(path);
    const std::size_t second = 68 + 6 * 48 + 1 + 41;
    EXPECT_EQ(stored.substr(second + 1 + 4, 10), "Andr\x82     ");
    EXPECT_EQ(stored.substr(second + 1 + 14, 4), be(0x80000007, 4));
    EXPECT_EQ(stored[0], '\x04');
}
