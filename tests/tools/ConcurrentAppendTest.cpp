// Two processes writing one table at the same time: every record of each arrives once, in its
// writer's order, with its own memo (two writers never share a memo's blocks).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbase/Table.h"
#include "tests/support/ChildProcess.h"
#include "tests/tools/StressValues.h"
#include "tests/tools/TableFixture.h"
#include "tests/tools/ToolRun.h"

using ::testing::StartsWith;

namespace {

// At most 1000 records per writer keeps the longest tag, "A1000", at 5 characters, well within the
// 10-character TAG column.
constexpr int kPerWriter = 1000;

TEST(ConcurrentAppend, TwoWritersLoseAndDuplicateNothing) {
    ScratchDir dir;
    const std::string path = dir.file("shared.dbf");
    TableFixture(0x8B, 0x57, {{"TAG", 'C', 10}, {"BODY", 'M', 10}}).write(path);

    // The helper opens an existing table, so the empty one must be on disk before either process
    // starts.
    ChildProcess a(DBF_STRESS_HELPER, {"append", path, "A", std::to_string(kPerWriter)});
    ChildProcess b(DBF_STRESS_HELPER, {"append", path, "B", std::to_string(kPerWriter)});
    // Once both have the table open and wait for their input to end, let them go together.
    ASSERT_EQ(a.readLine(), "ready") << a.errorOutput();
    ASSERT_EQ(b.readLine(), "ready") << b.errorOutput();
    a.closeInput();
    b.closeInput();
    // The table is opened here only after both writers have exited, so the record count and
    // contents checked below are final.
    ASSERT_EQ(a.wait(), 0) << a.errorOutput();
    ASSERT_EQ(b.wait(), 0) << b.errorOutput();

    const auto table = dbase::Table::open(path);
    ASSERT_EQ(table->recordCount(), 2u * kPerWriter);
    std::map<std::string, dbase::RecNo> where;
    // Starting at 0 makes 1 the first number expected from each writer.
    std::map<char, int> lastOf{{'A', 0}, {'B', 0}};
    int turns = 0;  // places where one writer's records follow the other's
    for (dbase::RecNo recno = 1; recno <= table->recordCount(); ++recno) {
        const dbase::Record record = table->read(recno);
        const std::string& tag = record.values.at(0);
        ASSERT_FALSE(record.deleted);
        // The size check comes first, so a blank or one-character tag stops the test here before
        // std::stoi gets an empty string.
        ASSERT_TRUE(tag.size() > 1 && (tag[0] == 'A' || tag[0] == 'B')) << "record " << recno;
        ASSERT_TRUE(where.emplace(tag, recno).second) << tag << " stored twice";
        // A turn is a change of first letter between neighbours: A1 A2 B1 A3 has two. One writer
        // finishing before the other starts gives exactly one, which is why the check after the
        // loop asks for more than one.
        if (recno > 1 && table->read(recno - 1).values.at(0)[0] != tag[0]) ++turns;
        const int n = std::stoi(tag.substr(1));
        // Requiring exactly the last number plus one catches gaps and reordering as well as
        // repeats: A1, B1, A2 passes, while A1, A3 fails because 3 is not 2.
        ASSERT_EQ(n, lastOf[tag[0]] + 1) << "record " << recno << " out of its writer's order";
        lastOf[tag[0]] = n;
        ASSERT_EQ(record.values.at(1), tag + " memo") << "record " << recno;
    }
    // The total alone would also accept 1001 records of one writer and 999 of the other.
    EXPECT_EQ(lastOf['A'], kPerWriter);
    EXPECT_EQ(lastOf['B'], kPerWriter);
    EXPECT_GT(turns, 1) << "the two writers did not overlap; the test proved nothing";

    const auto check = runTool({"check", path});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_THAT(check.out, StartsWith("OK\n"));
}

// Four processes appending at once, each holding the header lock for a moment at a time:
// every append waits its turn (none is refused, so none is retried) and every record arrives
// once, in its writer's order, with its own memo.
TEST(ConcurrentAppend, FourWritersAreNeverRefusedAndLoseNothing) {
    constexpr int kWriters = 4;
    ScratchDir dir;
    const std::string path = dir.file("shared.dbf");
    TableFixture(0x8B, 0x57, {{"TAG", 'C', 10}, {"BODY", 'M', 10}}).write(path);

    std::vector<std::unique_ptr<ChildProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        const std::string tag(1, static_cast<char>('A' + w));
        writers.push_back(std::make_unique<ChildProcess>(
            DBF_STRESS_HELPER,
            std::vector<std::string>{"append", path, tag, std::to_string(kPerWriter)}));
    }
    // Every writer must report ready before the next loop releases the first one; closing inputs
    // in this loop would let early writers run while later ones are still opening the table.
    for (auto& writer : writers) ASSERT_EQ(writer->readLine(), "ready") << writer->errorOutput();
    for (auto& writer : writers) writer->closeInput();
    for (auto& writer : writers) {
        ASSERT_EQ(writer->wait(), 0) << writer->errorOutput();
        // The helper catches a refused append and tries again, so a zero exit status would hide
        // refusals; only its printed count shows them.
        EXPECT_EQ(writer->remainingOutput(), "retries 0\n") << "an append was refused";
    }

    const auto table = dbase::Table::open(path);
    ASSERT_EQ(table->recordCount(), static_cast<dbase::RecNo>(kWriters * kPerWriter));
    // Left empty because operator[] creates a missing entry as 0, so each writer's first record
    // must again be number 1.
    std::map<char, int> lastOf;
    for (dbase::RecNo recno = 1; recno <= table->recordCount(); ++recno) {
        const dbase::Record record = table->read(recno);
        const std::string& tag = record.values.at(0);
        ASSERT_TRUE(tag.size() > 1 && tag[0] >= 'A' && tag[0] < 'A' + kWriters)
            << "record " << recno;
        const int n = std::stoi(tag.substr(1));
        // No map of seen tags is needed: a repeated number can't be one more than the last.
        ASSERT_EQ(n, lastOf[tag[0]] + 1) << "record " << recno << " lost, doubled or out of order";
        lastOf[tag[0]] = n;
        ASSERT_EQ(record.values.at(1), tag + " memo") << "record " << recno;
    }
    for (int w = 0; w < kWriters; ++w) EXPECT_EQ(lastOf[static_cast<char>('A' + w)], kPerWriter);
    const auto check = runTool({"check", path});
    EXPECT_EQ(check.exitCode, 0) << check.err;
}

// An append and memo rewrites of other records in another process both take new memo blocks:
// each must get its own.
TEST(ConcurrentAppend, AppendsAndMemoRewritesInTwoProcessesNeverShareMemoBlocks) {
    // 400 appends face 100 rounds over 4 records, also 400 writes, and the helper pauses equally
    // after each, so the two runs last about as long.
    constexpr int kAppends = 400;
    constexpr int kRounds = 100;
    constexpr unsigned kRewritten = 4;
    ScratchDir dir;
    const std::string path = dir.file("memos.dbf");
    TableFixture fixture(0x8B, 0x57, {{"TAG", 'C', 20}, {"GEN", 'N', 10}, {"BODY", 'M', 10}});
    fixture.setMemoBlockSize(1024);
    // The rewriter parses GEN as a number and adds one, so these records need a "0" there. It
    // takes its record count before reporting ready, so it works on these four only and leaves
    // alone the appended ones, whose GEN the appender doesn't set.
    for (unsigned r = 1; r <= kRewritten; ++r)
        fixture.addRecord({stress::tag(r, 0), "0", stress::memo(r, 0)});
    fixture.write(path);

    ChildProcess appender(DBF_STRESS_HELPER, {"append", path, "A", std::to_string(kAppends)});
    ChildProcess rewriter(DBF_STRESS_HELPER, {"rewrite", path, std::to_string(kRounds)});
    ASSERT_EQ(appender.readLine(), "ready") << appender.errorOutput();
    ASSERT_EQ(rewriter.readLine(), "ready") << rewriter.errorOutput();
    appender.closeInput();
    rewriter.closeInput();
    ASSERT_EQ(appender.wait(), 0) << appender.errorOutput();
    ASSERT_EQ(rewriter.wait(), 0) << rewriter.errorOutput();
    // The rewriter prints how far the record count grew between its opening the table and its last
    // rewrite; 0 means no append landed in that time.
    const std::string report = rewriter.remainingOutput();
    EXPECT_NE(report, "appended meanwhile 0\n")
        << "the writers did not overlap; the test proved nothing";

    const auto table = dbase::Table::open(path);
    ASSERT_EQ(table->recordCount(), kRewritten + kAppends);
    for (dbase::RecNo recno = 1; recno <= kRewritten; ++recno) {
        const dbase::Record record = table->read(recno);
        // Each round raises the generation by one from 0, so after 100 rounds tag and memo must
        // both be those of generation 100.
        EXPECT_EQ(record.values.at(0), stress::tag(recno, kRounds));
        EXPECT_EQ(record.values.at(2), stress::memo(recno, kRounds)) << "record " << recno;
    }
    for (dbase::RecNo recno = kRewritten + 1; recno <= table->recordCount(); ++recno) {
        const dbase::Record record = table->read(recno);
        // Appended records follow the four initial ones in order: record 5 holds "A1" and record
        // 404 holds "A400".
        const std::string expected = "A" + std::to_string(recno - kRewritten);
        ASSERT_EQ(record.values.at(0), expected);
        ASSERT_EQ(record.values.at(2), expected + " memo") << "record " << recno;
    }
    const auto check = runTool({"check", path});
    EXPECT_EQ(check.exitCode, 0) << check.err;
}

}  // namespace
