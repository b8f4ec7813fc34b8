// pack: the deleted records and the memo blocks no record points at go; the live records stay
// as both peers read them; the originals are kept; a damaged or locked table is refused with
// nothing written; a pack killed at any instant leaves the table readable, old or new.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/tools/TableDamages.h"
#include "tests/tools/TableFixture.h"
#include "tests/tools/ToolRun.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

namespace fs = std::filesystem;

// Every live record as each peer reads it, one line a record; dbf only reads dBASE III.
constexpr const char* kPeers = R"(
import sys, dbfread
for r in dbfread.DBF(sys.argv[1], encoding='cp1252'):
    print('dbfread', repr(list(r.values())))
if sys.argv[2] == '1':
    import dbf
    t = dbf.Table(sys.argv[1], codepage='cp1252')
    t.open()
    for r in t:
        if not dbf.is_deleted(r):
            print('dbf', repr([str(v).rstrip() for v in r]))
)";

std::string peersRead(const std::string& dbf, bool levelThree) {
    const auto py = runPython(kPeers, {dbf, levelThree ? "1" : "0"});
    EXPECT_EQ(py.exitCode, 0) << py.err;
    return py.out;
}

// `records` records, every third one deleted; each memo rewritten twice by the tool, which
// leaves the earlier texts' blocks behind.
TableFixture churned(std::uint8_t version, int records) {
    TableFixture t(version, 0x57, {{"NOME", 'C', 12}, {"NUM", 'N', 6}, {"TEXTO", 'M', 10}});
    if (version != 0x83) t.setMemoBlockSize(512);
    for (int r = 1; r <= records; ++r)
        t.addRecord({"Nome " + std::to_string(r), std::to_string(r),
                     r % 4 == 0 ? "" : std::string(300 + r % 700, 'a' + r % 26) + " ação"},
                    r % 3 == 0);
    return t;
}

class ToolPack : public ::testing::TestWithParam<std::uint8_t> {
protected:
    std::string bytes() const { return readFileBytes(dbf) + readFileBytes(dbt); }
    bool levelThree() const { return GetParam() == 0x83; }

    ScratchDir dir;
    const std::string dbf = dir.file("t.dbf");
    const std::string dbt = dir.file("t.dbt");
};

TEST_P(ToolPack, DropsDeletedRecordsAndUnusedMemoBlocksKeepingTheOriginals) {
    churned(GetParam(), 30).write(dbf);
    for (const char* recno : {"1", "2", "5"}) {
        ASSERT_EQ(runTool({"set", dbf, recno, "TEXTO=" + std::string(900, 'x')}).exitCode, 0);
        ASSERT_EQ(runTool({"set", dbf, recno, "TEXTO=curto"}).exitCode, 0);
    }
    const std::string peersBefore = peersRead(dbf, levelThree());
    const std::string dumpBefore = runTool({"dump", dbf}).out;
    const std::string dbfBefore = readFileBytes(dbf), dbtBefore = readFileBytes(dbt);

    const auto r = runTool({"pack", dbf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("20 registro(s) mantido(s), 10 excluído(s) removido(s)"));
    EXPECT_EQ(readFileBytes(dbf + ".bak"), dbfBefore);
    EXPECT_EQ(readFileBytes(dbt + ".bak"), dbtBefore);

    EXPECT_EQ(runTool({"check", dbf}).out, "OK\n");
    EXPECT_EQ(runTool({"dump", dbf}).out, dumpBefore);
    EXPECT_EQ(peersRead(dbf, levelThree()), peersBefore);
    EXPECT_EQ(fs::file_size(dbf), dbfBefore.size() - 10 * (1 + 12 + 6 + 10));
    // Only the live memos' blocks are left: about 20 * 700 bytes in whole blocks.
    EXPECT_LT(fs::file_size(dbt), dbtBefore.size() * 2 / 3);

    // A second pack has nothing to drop, and keeps its own copy beside the first.
    const std::string packed = bytes();
    ASSERT_EQ(runTool({"pack", dbf}).exitCode, 0);
    EXPECT_EQ(readFileBytes(dbf + ".bak1") + readFileBytes(dbt + ".bak1"), packed);
    EXPECT_EQ(readFileBytes(dbf + ".bak"), dbfBefore);
    EXPECT_EQ(runTool({"dump", dbf}).out, dumpBefore);
}

TEST_P(ToolPack, RefusedWhileAnotherProcessHoldsALock) {
    churned(GetParam(), 6).write(dbf);
    const std::string before = bytes();
    for (const char* recno : {"0", "2"}) {
        ChildProcess other(DBF_STRESS_HELPER, {"hold", dbf, recno});
        ASSERT_EQ(other.readLine(), "locked") << other.errorOutput();
        const auto r = runTool({"pack", dbf});
        EXPECT_EQ(r.exitCode, 1) << recno;
        EXPECT_THAT(r.err, HasSubstr("bloquead")) << recno;
        EXPECT_EQ(bytes(), before) << recno;
        EXPECT_FALSE(fs::exists(dbf + ".bak")) << recno;
    }
}

// Every live record the same before and after, so "old or new" reads the same: the dump of
// the table, whole, after a kill at any instant of the pack.
TEST_P(ToolPack, KilledPackLeavesTheTableReadableOldOrNew) {
    const TableFixture fixture = churned(GetParam(), 3000);
    fixture.write(dbf);
    const std::string dumpBefore = runTool({"dump", dbf}).out;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runTool({"pack", dbf}).exitCode, 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);

    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fixture.write(dbf);
        {
            ChildProcess pack(FILMOTECA_DBF_TOOL, {"pack", dbf});
            std::this_thread::sleep_for(std::chrono::microseconds(random() % (took.count() + 1)));
            pack.kill(SIGKILL);
            pack.wait();
        }
        const auto check = runTool({"check", dbf});
        ASSERT_EQ(check.exitCode, 0) << check.err;
        ASSERT_THAT(check.out, StartsWith("OK\n"));
        ASSERT_EQ(runTool({"dump", dbf}).out, dumpBefore);
    }
    // A leftover of a killed pack is no obstacle to the next one.
    ASSERT_EQ(runTool({"pack", dbf}).exitCode, 0);
    EXPECT_EQ(runTool({"dump", dbf}).out, dumpBefore);
}

INSTANTIATE_TEST_SUITE_P(, ToolPack, ::testing::Values(0x83, 0x8B), [](const auto& info) {
    return info.param == 0x83 ? std::string("dBaseIII") : std::string("dBaseIV");
});

class ToolPackDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(ToolPackDamaged, RefusedWithChecksMessageAndNothingWritten) {
    ScratchDir dir;
    const std::string dbf = dir.file("t.dbf");
    writeDamaged(threeRecords(), GetParam(), dbf);
    const auto files = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string() + ":" + readFileBytes(e.path().string()));
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = files();
    const auto check = runTool({"check", dbf});
    ASSERT_EQ(check.exitCode, 1);
    const auto pack = runTool({"pack", dbf});
    EXPECT_EQ(pack.exitCode, 1);
    EXPECT_THAT(pack.err, StartsWith(check.err));
    EXPECT_EQ(files(), before);
}

INSTANTIATE_TEST_SUITE_P(, ToolPackDamaged, ::testing::ValuesIn(tableDamages()),
                         [](const auto& info) { return damageName(info.param); });

}  // namespace
