// dump's CSV, parsed by python's csv module, holds exactly the text and memo values that
// python's dbfread reads from the same files: quoting, line breaks inside memos, accents.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/dbase/Table.h"
#include "tests/tools/TableDamages.h"
#include "tests/tools/TableFixture.h"
#include "tests/tools/ToolRun.h"

namespace {

// Compares the C and M columns; prints the first mismatches and "rows N mismatches M".
constexpr const char* kCompare = R"(
import sys, csv, io, dbfread
path, dump = sys.argv[1], sys.argv[2]
rows = list(csv.reader(io.open(dump, newline='', encoding='utf-8')))
table = dbfread.DBF(path, encoding='cp1252')
assert rows[0] == table.field_names, rows[0]
records = list(table)
assert len(rows) - 1 == len(records), (len(rows) - 1, len(records))
bad = 0
for row, record in zip(rows[1:], records):
    for i, field in enumerate(table.fields):
        if field.type in 'CM' and row[i] != (record[field.name] or ''):
            bad += 1
            if bad <= 3:
                print('mismatch', field.name, repr(row[i][:60]), repr(record[field.name][:60]))
print('rows', len(records), 'mismatches', bad)
)";

class DumpAgainstPeer : public ::testing::TestWithParam<const char*> {};

TEST_P(DumpAgainstPeer, CsvHoldsWhatDbfreadReads) {
    const ScratchDir dir;
    const std::string table = std::string(DBF_CORPUS_DIR) + "/" + GetParam();
    const auto dump = runTool({"dump", table});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    writeFileBytes(dir.file("dump.csv"), dump.out);
    const auto py = runPython(kCompare, {table, dir.file("dump.csv")});
    if (py.exitCode == 127) GTEST_SKIP() << "no /usr/bin/python3";
    ASSERT_EQ(py.exitCode, 0) << py.err;
    EXPECT_THAT(py.out, ::testing::EndsWith(" mismatches 0\n")) << py.out;
}

// dBASE III and Visual FoxPro memos (with line breaks and commas), FoxPro long texts.
INSTANTIATE_TEST_SUITE_P(, DumpAgainstPeer,
                         ::testing::Values("dbase_83.dbf", "dbase_30.dbf", "calls.dbf",
                                           "contacts.dbf"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// dump reads the records itself, through the engine's layout, codec and memo file: a damage
// that makes the engine refuse the table makes dump fail too, and one the engine reads past
// gives the same rows as the engine's read.
class DumpOfDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(DumpOfDamaged, FailsOrAgreesWithTheEngine) {
    const ScratchDir dir;
    const std::string dbf = dir.file("t.dbf");
    writeDamaged(threeRecords(), GetParam(), dbf);
    std::string engineRows;
    bool engineRefused = false;
    try {
        const auto table = dbase::Table::open(dbf);
        for (const dbase::RecNo recno : table->select(nullptr)) {
            for (const auto& value : table->read(recno).values) engineRows += value + "|";
            engineRows += "\n";
        }
    } catch (const dbase::DbfError&) {
        engineRefused = true;
    }
    const auto dump = runTool({"dump", dbf});
    if (engineRefused) {
        EXPECT_EQ(dump.exitCode, 1) << dump.out;
        return;
    }
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    std::string dumpRows;  // the fixture's values hold no commas, quotes or line breaks
    for (std::size_t at = dump.out.find("\r\n") + 2; at < dump.out.size();) {
        const std::size_t end = dump.out.find("\r\n", at);
        std::string row = dump.out.substr(at, end - at);
        for (char& c : row) c = c == ',' ? '|' : c;
        dumpRows += row + "|\n";
        at = end + 2;
    }
    EXPECT_EQ(dumpRows, engineRows);
}

INSTANTIATE_TEST_SUITE_P(, DumpOfDamaged, ::testing::ValuesIn(tableDamages()),
                         [](const auto& info) { return damageName(info.param); });

}  // namespace
