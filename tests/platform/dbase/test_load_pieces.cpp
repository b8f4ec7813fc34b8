// A table is read a piece at a time (a quarter of a megabyte), each piece checked as it comes:
// a table of several pieces reads whole, an end mark in a later piece ends the records there,
// and a memo pointer past the memo file's end in a later piece refuses the table.
#include <gtest/gtest.h>

#include "DbaseTestSupport.h"
#include "platform/dbase/DbfError.h"
#include "platform/dbase/Table.h"

namespace {

using dbtest::FieldSpec;

// Records of 301 bytes: 2,000 of them fill a little more than two pieces.
const std::vector<FieldSpec> kFields = {
    {"numero", 'N', 6, 0}, {"TITULO", 'C', 142}, {"TITULO1", 'C', 142}, {"SINOPSE", 'M', 10}};
constexpr int kRecords = 2000;

// The table's file (dBASE IV) with one memo of block 1; record n (1-based) holds number n and
// points at block `blockOf(n)`.
struct PiecesTable {
    dbtest::TempDir dir;
    std::string path = dir.file("Filme.DBF");

    template <class BlockOf>
    PiecesTable(BlockOf blockOf, int endMarkAt = 0) {
        dbtest::DbfImage image;
        image.version = 0x8B;
        image.fields = kFields;
        for (int n = 1; n <= kRecords; ++n)
            image.records.push_back(dbtest::recordBytes(
                kFields, {std::to_string(n), "Filme " + std::to_string(n), "", blockOf(n)}));
        std::string bytes = image.bytes();
        if (endMarkAt > 0) {
            const std::size_t header = bytes.size() - 1 - kRecords * 301u;
            bytes[header + static_cast<std::size_t>(endMarkAt - 1) * 301] = '\x1A';
        }
        dbtest::writeAll(path, bytes);
        std::vector<std::uint32_t> blocks;
        dbtest::writeAll(dir.file("Filme.DBT"), dbtest::dbt4Image({"Sinopse"}, 512, &blocks));
    }
};

}  // namespace

TEST(LoadPieces, TableOfSeveralPiecesReadsWhole) {
    PiecesTable t([](int n) { return n % 5 == 0 ? std::string("1") : std::string(); });
    auto table = dbase::Table::open(t.path);
    const std::vector<dbase::RecNo> live = table->select(nullptr);
    ASSERT_EQ(live.size(), static_cast<std::size_t>(kRecords));
    for (const int n : {1, 871, 872, 1742, 1743, kRecords}) {
        const dbase::Record r = table->read(static_cast<dbase::RecNo>(n));
        EXPECT_EQ(r.values[0], std::to_string(n));
        EXPECT_EQ(r.values[1], "Filme " + std::to_string(n));
        EXPECT_EQ(r.values[3], n % 5 == 0 ? "Sinopse" : "");
    }
}

TEST(LoadPieces, EndMarkInALaterPieceEndsTheRecords) {
    PiecesTable t([](int) { return std::string(); }, 1500);
    auto table = dbase::Table::open(t.path);
    EXPECT_EQ(table->select(nullptr).size(), 1499u);
}

TEST(LoadPieces, MemoPastTheEndInALaterPieceRefusesTheTable) {
    PiecesTable t([](int n) { return n == 1900 ? std::string("99") : std::string("1"); });
    try {
        dbase::Table::open(t.path);
        FAIL() << "a table pointing past its memo file was opened";
    } catch (const dbase::DbfError& e) {
        EXPECT_NE(std::string(e.what()).find("registro 1900, campo SINOPSE"), std::string::npos)
            << e.what();
    }
}
