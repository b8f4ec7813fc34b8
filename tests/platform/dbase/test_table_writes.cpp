// Appends, rewrites, deletes and emptying, checked against the bytes on disk.
#include <gtest/gtest.h>

#include "DbaseTestSupport.h"
#include "platform/dbase/Table.h"

using dbase::Record;
using dbase::Table;
using dbtest::DbfImage;
using dbtest::FieldSpec;

namespace {

// A record is 1 + 5 + 12 + 7 + 8 + 1 = 34 bytes with its deletion flag, and the header is 32 + 5 *
// 32 + 1 = 193. Other lengths and offsets below are written out from these widths and must change
// with them.
const std::vector<FieldSpec> kFilmFields = {{"numero", 'N', 5, 0},
                                            {"TITULO", 'C', 12},
                                            {"PRECO", 'N', 7, 2},
                                            {"DATA", 'D', 8},
                                            {"VISTO", 'L', 1}};

// The first image is written by the test support and not by Table, so the reading tests do not
// depend on the engine's own writing. Since path is made from dir, dir has to be declared first.
struct FilmTable {
    dbtest::TempDir dir;
    std::string path = dir.file("Filme.DBF");

    explicit FilmTable(std::initializer_list<std::vector<std::string>> rows,
                       std::uint8_t driverId = 0) {
        DbfImage image;
        image.driverId = driverId;
        image.fields = kFilmFields;
        for (const auto& row : rows) image.records.push_back(dbtest::recordBytes(kFilmFields, row));
        dbtest::writeAll(path, image.bytes());
    }
    // The file is read again on each call, so the checks see what is on disk at that moment, even
    // while a Table is open.
    std::string bytes() const { return dbtest::readAll(path); }
    std::uint32_t headerCount() const {
        const std::string b = bytes();
        return static_cast<unsigned char>(b[4]) | static_cast<unsigned char>(b[5]) << 8;
    }
    // Record numbers start at 1. The header length comes from bytes 8 and 9, low byte first, so
    // record 2 starts at 193 + 34 = 227.
    std::string storedRecord(int recno) const {
        const std::string b = bytes();
        const auto headerLength =
            static_cast<unsigned char>(b[8]) | static_cast<unsigned char>(b[9]) << 8;
        const int length = 1 + 5 + 12 + 7 + 8 + 1;
        return b.substr(headerLength + static_cast<std::size_t>(recno - 1) * length, length);
    }
};

Record film(std::vector<std::string> values) { return Record{std::move(values), false}; }

}  // namespace

TEST(TableWrites, ReadsValuesInRecordForm) {
    FilmTable t({{"1", "Casablanca", "12.50", "19420101", "T"}, {"", "", "", "", ""}});
    auto table = Table::open(t.path);
    EXPECT_EQ(table->recordCount(), 2u);
    EXPECT_EQ(table->read(1).values,
              (std::vector<std::string>{"1", "Casablanca", "12.50", "19420101", "T"}));
    EXPECT_EQ(table->read(2).values, (std::vector<std::string>{"", "", "", "", ""}));
    // Field indexes start at 0 and are found in any case; -1 means that there is no such field.
    EXPECT_EQ(table->fieldIndex("titulo"), 1);
    EXPECT_EQ(table->fieldIndex("Numero"), 0);
    EXPECT_EQ(table->fieldIndex("SINOPSE"), -1);
}

TEST(TableWrites, AppendWritesRecordEndMarkCountAndDate) {
    FilmTable t({{"1", "Casablanca"}});
    {
        // The inner block closes the table before the bytes are checked.
        auto table = Table::open(t.path);
        EXPECT_EQ(table->append(film({"2", "Ran", "3.5", "19850601", "F"})), 2u);
    }
    EXPECT_EQ(t.headerCount(), 2u);
    // The first blank is the deletion flag. Numbers are set to the right ("2" in five places,
    // "3.5" as "3.50" in seven) and text to the left, padded with blanks.
    EXPECT_EQ(t.storedRecord(2), "     2Ran            3.5019850601F");
    const std::string b = t.bytes();
    EXPECT_EQ(b.back(), '\x1A');
    // 193 + 68 + 1 = 262 bytes: the new record took the place of the old end mark, and a single
    // mark follows it.
    EXPECT_EQ(b.size(), 32 + 32 * 5 + 1 + 2 * 34 + 1u);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The header's date uses years since 1900, as tm_year does, but its months start at 1 while
    // tm_mon starts at 0.
    EXPECT_EQ(static_cast<unsigned char>(b[1]), local.tm_year);
    EXPECT_EQ(static_cast<unsigned char>(b[2]), local.tm_mon + 1);
    EXPECT_EQ(static_cast<unsigned char>(b[3]), local.tm_mday);
    EXPECT_EQ(Table::open(t.path)->read(2).values[1], "Ran");
}

TEST(TableWrites, RewriteKeepsUntouchedBytesAndDeleteMarks) {
    // "012.5" is not how we would format 12.5, so an unchanged field must keep its bytes.
    FilmTable t({{"1", "Casablanca", "012.5", "19420101", "T"}, {"2", "Ran"}});
    auto table = Table::open(t.path);
    Record r = table->read(1);
    r.values[1] = "Casablanca 2";
    table->rewrite(1, r);
    EXPECT_EQ(t.storedRecord(1), "     1Casablanca 2  012.519420101T");
    // Deleting changes the flag and leaves the record in its place: the count stays 2 and read
    // still returns it, while select passes over it.
    table->markDeleted(2);
    EXPECT_EQ(t.storedRecord(2)[0], '*');
    EXPECT_EQ(table->select(nullptr), (std::vector<dbase::RecNo>{1}));
    EXPECT_TRUE(table->read(2).deleted);
    EXPECT_EQ(t.headerCount(), 2u);
}

TEST(TableWrites, ValuesAreFittedToTheirFieldsOrRefused) {
    // Numbers are rounded to the field's decimals and then have to fit its width: "-0.005" becomes
    // "-0.01", while "12345.6" would need the eight places of "12345.60" and is refused. A decimal
    // comma and an exponent are both understood. Only text is cut to fit.
    struct Case {
        int field;
        std::string value;
        std::string stored;  // "" when the write must be refused
    } cases[] = {
        {1, "Um título longo demais", "Um t\xEDtulo lo"},  // cut to the width, in bytes
        {2, "3.14159", "   3.14"},
        {2, "-0.005", "  -0.01"},
        {2, "1,5", "   1.50"},
        {2, "9999.999", ""},  // rounds to 10000.00: eight places for seven
        {2, "12345.6", ""},
        {2, "abc", ""},
        {2, "1e2", " 100.00"},
        {0, "99999", "99999"},
        {0, "100000", ""},
        {3, "20240230", "20240230"},
        {3, "2024-01-01", ""},
        {4, "t", "T"},
        {4, "X", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        FilmTable t({{"1", "A", "1", "20000101", "F"}});
        auto table = Table::open(t.path);
        Record r = table->read(1);
        // This source is UTF-8 but record values are Windows-1252, so the í is given as one byte
        // here. The cut after 12 bytes then falls behind "lo".
        r.values[c.field] =
            c.value == "Um título longo demais" ? "Um t\xEDtulo longo demais" : c.value;
        const std::string before = t.bytes();
        if (c.stored.empty()) {
            EXPECT_THROW(table->rewrite(1, r), dbase::DbfError);
            // A refused value must leave the file as it was, byte for byte, header date included.
            EXPECT_EQ(t.bytes(), before);
            continue;
        }
        table->rewrite(1, r);
        // Offsets within the record: the flag takes byte 0, and each field starts where the one
        // before it ends (1 + 5 = 6, 6 + 12 = 18, 18 + 7 = 25, 25 + 8 = 33).
        const int offsets[] = {1, 6, 18, 25, 33};
        EXPECT_EQ(t.storedRecord(1).substr(offsets[c.field], c.stored.size()), c.stored);
    }
}

TEST(TableWrites, TextTheCodePageCannotHoldIsRefusedWithFieldName) {
    FilmTable t({{"1", "A"}}, 0x02);  // cp850
    auto table = Table::open(t.path);
    Record r = table->read(1);
    r.values[1] = "Caf\xE9";  // é exists in cp850
    table->rewrite(1, r);
    // The é is \xE9 in a record value but \x82 in cp850. Opening the table again must turn it
    // back.
    EXPECT_EQ(t.storedRecord(1).substr(6, 4), "Caf\x82");
    EXPECT_EQ(Table::open(t.path)->read(1).values[1], "Caf\xE9");
    r.values[1] = "5 \x80";  // the euro sign does not
    // Taken after the first rewrite, so the refused one must leave "Café" in the file.
    const std::string before = t.bytes();
    try {
        table->rewrite(1, r);
        FAIL() << "a euro sign was stored in cp850";
    } catch (const dbase::DbfError& e) {
        // The message has to name both the field and the file, so that the user can find the
        // value.
        EXPECT_NE(std::string(e.what()).find("TITULO"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Filme.DBF"), std::string::npos) << e.what();
    }
    EXPECT_EQ(t.bytes(), before);
}

TEST(TableWrites, EmptyFileKeepsHeaderAndDropsRecords) {
    FilmTable t({{"1", "A"}, {"2", "B"}});
    const std::string header = t.bytes().substr(0, 32 + 32 * 5 + 1);
    Table::emptyFile(t.path);
    const std::string b = t.bytes();
    ASSERT_EQ(b.size(), header.size() + 1);
    EXPECT_EQ(b.back(), '\x1A');
    EXPECT_EQ(t.headerCount(), 0u);
    // The comparison starts at byte 8 because emptying may change the date in bytes 1 to 3 and
    // sets the count in bytes 4 to 7 to zero; the lengths and field descriptions must stay.
    EXPECT_EQ(b.substr(8, header.size() - 8), header.substr(8));
    auto table = Table::open(t.path);
    EXPECT_EQ(table->recordCount(), 0u);
    EXPECT_TRUE(table->select(nullptr).empty());
    // Numbering starts again at 1 in the emptied file.
    EXPECT_EQ(table->append(film({"7", "C", "", "", ""})), 1u);
}

TEST(TableWrites, OpensByCaseInsensitiveNameWhenExactIsMissing) {
    FilmTable t({{"1", "A"}});
    auto table = Table::open(t.dir.file("filme.dbf"));
    // The table reports the name found on disk and not the one asked for.
    EXPECT_EQ(table->path(), t.path);
    EXPECT_THROW(Table::open(t.dir.file("Atores.DBF")), dbase::DbfError);
}
