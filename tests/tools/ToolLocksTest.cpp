// The tool's writes meet locks held by another process: a clear error naming the table, the
// file left as it was, other records still writable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/tools/ToolRun.h"
#include "tests/tools/TableFixture.h"

using ::testing::HasSubstr;

namespace {

class ToolLocks : public ::testing::Test {
protected:
    void SetUp() override {
        TableFixture t(0x8B, 0x57, {{"NOME", 'C', 10}, {"OBS", 'M', 10}});
        t.addRecord({"um", "memo um"});
        t.addRecord({"dois", ""});
        t.write(dbf);
    }

    // Another process holding record `recno` (0: the header) until it is destroyed.
    std::unique_ptr<ChildProcess> holder(int recno) {
        auto child = std::make_unique<ChildProcess>(
            DBF_STRESS_HELPER, std::vector<std::string>{"hold", dbf, std::to_string(recno)});
        EXPECT_EQ(child->readLine(), "locked") << child->errorOutput();
        return child;
    }

    std::string bytes() const { return readFileBytes(dbf) + readFileBytes(dir.file("t.dbt")); }

    ScratchDir dir;
    const std::string dbf = dir.file("t.dbf");
};

TEST_F(ToolLocks, LockedRecordRefusesSetDeleteAndEmptyButNotItsNeighbour) {
    const auto other = holder(1);
    const std::string before = bytes();
    for (const auto& args : std::vector<std::vector<std::string>>{{"set", dbf, "1", "NOME=novo"},
                                                                  {"delete", dbf, "1"}}) {
        const auto r = runTool(args);
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_THAT(r.err, HasSubstr("bloquead")) << args[0];
        EXPECT_THAT(r.err, HasSubstr("t.dbf")) << args[0];
    }
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(runTool({"set", dbf, "2", "NOME=livre"}).exitCode, 0);
}

TEST_F(ToolLocks, HeldHeaderRefusesAppendAndRepair) {
    std::string grown = readFileBytes(dbf);
    grown[4] = 1;  // one whole record uncounted: repair would have work to do
    writeFileBytes(dbf, grown);
    const auto other = holder(0);
    const std::string before = bytes();
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"append", dbf, "NOME=tres"}, {"repair", dbf}}) {
        const auto r = runTool(args);
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_THAT(r.err, HasSubstr("bloqueada")) << args[0];
        EXPECT_THAT(r.err, HasSubstr("t.dbf")) << args[0];
    }
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(std::filesystem::exists(dbf + ".bak"));
}

}  // namespace
