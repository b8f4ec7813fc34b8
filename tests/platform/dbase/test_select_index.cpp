// An equality condition answered from the table's value index gives exactly what a scan of
// the file gives, after writes by this process and by another one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "DbaseTestSupport.h"
#include "StubCondition.h"
#include "platform/dbase/Table.h"

namespace {

using dbase::RecNo;
using dbtest::FieldSpec;

// A record takes 16 bytes: the deletion flag, 12 for NOME and 3 for IDADE. fromFileBytes has these
// sizes written in as numbers, so a change here must be made there too.
const std::vector<FieldSpec> kFields = {{"NOME", 'C', 12}, {"IDADE", 'N', 3}};
// "Ana " and "Ana" are the same once the pad is trimmed, "ana" must stay apart from both, and ""
// stands for a blank field. The fifth name thus checks trimming and the sixth checks case.
const char* kNames[] = {"Ana", "Bruno", "Caio", "Dora", "Ana ", "ana", "Jos\xE9", ""};

// The live records whose NOME is `name`, straight from the file's bytes.
std::vector<RecNo> fromFileBytes(const std::string& path, const std::string& name) {
    const std::string bytes = dbtest::readAll(path);
    // With two fields the header is 32 + 64 + 1 = 97 bytes, so record n, counted from 0, starts at
    // 97 + 16n.
    const std::size_t headerLength = 32 + 2 * 32 + 1;
    // Only the low two bytes of the count are read, which is enough below 65536 records.
    const std::size_t count =
        static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5]) << 8;
    std::vector<RecNo> out;
    for (std::size_t n = 0; n < count; ++n) {
        const std::string record = bytes.substr(headerLength + n * 16, 16);
        std::string value = record.substr(1, 12);
        // For an all-blank value find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole text is erased and compares equal to "".
        value.erase(value.find_last_not_of(' ') + 1);
        if (record[0] != '*' && value == name) out.push_back(static_cast<RecNo>(n + 1));
    }
    return out;
}

// Both ways of selecting are held against the file's bytes rather than against each other, so a
// mistake they share still shows.
void expectIndexMatchesScan(dbase::Table& table, const std::string& path, const std::string& when) {
    for (const char* name : kNames) {
        const std::string value =
            std::string(name).substr(0, std::string(name).find_last_not_of(' ') + 1);
        // The two conditions differ only in the last argument, which decides between the index and
        // the scan.
        const StubEquality hashed("NOME", value, true);
        const StubEquality scanned("NOME", value, false);
        const auto expected = fromFileBytes(path, value);
        EXPECT_EQ(table.select(&hashed), expected) << when << ", NOME = '" << value << "'";
        EXPECT_EQ(table.select(&scanned), expected) << when << ", NOME = '" << value << "' (scan)";
    }
}

// One random write: an append, a rename or a delete.
void randomWrite(dbase::Table& table, std::mt19937& random) {
    // Kinds 0 and 1 both append, so about half of the writes add a record and the table tends to
    // grow.
    const int kind = static_cast<int>(random() % 4);
    // The sum runs from 0 to 7 and so reaches every name; 3 and 4 ("Dora" and "Ana ") can come
    // from both halves and turn up twice as often.
    const std::string name = kNames[random() % 5 + (random() % 2 ? 3 : 0)];
    const RecNo count = table.recordCount();
    // An empty table can only be appended to, as the other kinds take a remainder by count, which
    // must not be zero.
    if (kind <= 1 || count == 0) {
        dbase::Record r = table.blankRecord();
        r.values = {name, std::to_string(random() % 100)};
        table.append(r);
    } else if (kind == 2) {
        const RecNo n = random() % count + 1;
        dbase::Record r = table.read(n);
        r.values[0] = name;
        table.rewrite(n, r);
    } else {
        table.markDeleted(random() % count + 1);
    }
}

class SelectIndex : public ::testing::Test {
protected:
    void SetUp() override {
        dbtest::DbfImage image;
        image.fields = kFields;
        // Thirty records over eight names give the first six names four records each and the last
        // two three, so every lookup has several matches.
        for (int i = 0; i < 30; ++i)
            image.records.push_back(dbtest::recordBytes(kFields, {kNames[i % 8], "1"}));
        dbtest::writeAll(path, image.bytes());
    }
    // dir must be declared before path, whose initialiser uses it.
    dbtest::TempDir dir;
    std::string path = dir.file("Atores.DBF");
};

}  // namespace

TEST_F(SelectIndex, AgreesWithTheFileAfterThisProcessWrites) {
    std::mt19937 random(7);
    auto table = dbase::Table::open(path);
    // Selecting before the first write means that whatever select keeps between calls already
    // exists and has to follow the writes.
    expectIndexMatchesScan(*table, path, "at open");
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 5; ++i) randomWrite(*table, random);
        expectIndexMatchesScan(*table, path, "round " + std::to_string(round));
        // A second view of the file, opened from the cache, sees the same.
        auto other = dbase::Table::open(path);
        expectIndexMatchesScan(*other, path, "reopened, round " + std::to_string(round));
    }
    // The second view ended with its round, so after this reset no Table of the test is open while
    // the file is emptied.
    table.reset();
    dbase::Table::emptyFile(path);
    auto emptied = dbase::Table::open(path);
    expectIndexMatchesScan(*emptied, path, "after emptying");
    randomWrite(*emptied, random);
    expectIndexMatchesScan(*emptied, path, "after emptying and appending");
}

TEST_F(SelectIndex, AgreesWithTheFileAfterAnotherProcessWrites) {
    std::mt19937 random(11);
    auto table = dbase::Table::open(path);
    expectIndexMatchesScan(*table, path, "at open");
    for (int round = 0; round < 8; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int status = 0;
            try {
                // The seed changes with the round, so each child makes its own series of writes.
                std::mt19937 childRandom(100 + round);
                auto own = dbase::Table::open(path);
                for (int i = 0; i < 4; ++i) randomWrite(*own, childRandom);
                // In this round the file shrinks to no records while the parent's Table stays
                // open, so the parent must also notice a count that went down.
                if (round == 5) {
                    own.reset();
                    dbase::Table::emptyFile(path);
                }
            } catch (...) {
                status = 1;
            }
            // _exit leaves without running the destructors and exit handlers copied from the
            // parent, and keeps the child from going on with the test. An exception reaches the
            // parent only as status 1.
            _exit(status);
        }
        int status = 0;
        // Waiting first makes sure that the child's writes are finished before they are compared.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        expectIndexMatchesScan(*table, path, "after the child's round " + std::to_string(round));
        randomWrite(*table, random);
        expectIndexMatchesScan(*table, path, "after our write in round " + std::to_string(round));
    }
}
