// A writer killed with SIGKILL at random instants of a long run of appends and rewrites (memo
// rewrites longer and shorter among them) must leave a table that check passes and whose
// every record is whole: its tag, generation and memo all of one write, never older than
// what an earlier round saw.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "platform/dbase/Table.h"
#include "tests/support/ChildProcess.h"
#include "tests/tools/ToolRun.h"
#include "tests/tools/StressValues.h"
#include "tests/tools/TableFixture.h"

using ::testing::StartsWith;

namespace {

constexpr int kRounds = 20;
constexpr unsigned kInitialRecords = 20;

// dBASE IV with the old engine's 1 KiB memo blocks, and dBASE III (512-byte blocks, memos
// ended by 0x1A).
class CrashSafety : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(CrashSafety, KilledWriterLeavesEveryRecordOldOrNew) {
    ScratchDir dir;
    const std::string path = dir.file("churn.dbf");
    // Records of 64 bytes from offset 192, so none crosses a 4 KiB page. A record that does can
    // be torn by a SIGKILL during its rewrite whatever the engine does: the kernel copies a
    // write page by page and stops between pages when the writer is being killed (FORMAT.md).
    TableFixture fixture(GetParam(), 0x57,
                         {{"TAG", 'C', 20}, {"GEN", 'N', 10}, {"BODY", 'M', 10}, {"PAD", 'C', 23}});
    fixture.setHeaderPadding(31);
    ASSERT_EQ(fixture.recordLength(), 64);
    ASSERT_EQ(fixture.headerLength(), 192);
    fixture.setMemoBlockSize(GetParam() == 0x83 ? 512 : 1024);
    for (unsigned r = 1; r <= kInitialRecords; ++r)
        fixture.addRecord({stress::tag(r, 0), "0", stress::memo(r, 0)});
    fixture.write(path);

    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::map<dbase::RecNo, unsigned> seen;  // the generation each record had at the last look
    unsigned long writesSeen = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            // Rounds alternate between mostly appends and mostly rewrites.
            const std::string appendPercent = round % 2 == 0 ? "20" : "2";
            ChildProcess writer(DBF_STRESS_HELPER,
                                {"churn", path, std::to_string(random()), appendPercent});
            ASSERT_EQ(writer.readLine(), "ready") << writer.errorOutput();
            std::this_thread::sleep_for(std::chrono::milliseconds(1 + random() % 50));
            writer.kill(SIGKILL);
            ASSERT_EQ(writer.wait(), -SIGKILL) << writer.errorOutput();
        }

        const auto check = runTool({"check", path});
        ASSERT_EQ(check.exitCode, 0) << check.err;
        ASSERT_THAT(check.out, StartsWith("OK\n"));

        const auto table = dbase::Table::open(path);
        ASSERT_GE(table->recordCount(), seen.size());
        for (dbase::RecNo recno = 1; recno <= table->recordCount(); ++recno) {
            const dbase::Record record = table->read(recno);
            ASSERT_FALSE(record.values.at(1).empty()) << "record " << recno;
            const unsigned gen = static_cast<unsigned>(std::stoul(record.values.at(1)));
            ASSERT_EQ(record.values.at(0), stress::tag(recno, gen)) << "record " << recno;
            ASSERT_EQ(record.values.at(2), stress::memo(recno, gen)) << "record " << recno;
            ASSERT_GE(gen, seen[recno]) << "record " << recno << " went back to an older value";
            writesSeen += gen - seen[recno];
            seen[recno] = gen;
        }
    }
    // The writer got real work done between kills, so the kills landed among writes.
    EXPECT_GT(writesSeen + seen.size() - kInitialRecords, static_cast<unsigned long>(kRounds));
}

INSTANTIATE_TEST_SUITE_P(, CrashSafety, ::testing::Values(0x8B, 0x83), [](const auto& info) {
    return info.param == 0x83 ? std::string("dBase3") : std::string("dBase4");
});

}  // namespace
