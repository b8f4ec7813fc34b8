// dump's CSV, parsed by python's csv module, holds exactly the text and memo values that
// python's dbfread reads from the same files: quoting, line breaks inside memos, accents.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/ToolRun.h"
#include "tests/tools/TableFixture.h"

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

}  // namespace
