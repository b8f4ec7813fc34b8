// The tool on hostile files: a memo header whose next free block lies far past the end, a
// memo file the user may not write, and a FIFO named as a table. Each ends with a clear
// message or a sound table, the files unharmed.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/tools/TableDamages.h"
#include "tests/tools/TableFixture.h"
#include "tests/tools/ToolRun.h"

using ::testing::HasSubstr;

namespace {

class ToolHostileFiles : public ::testing::Test {
protected:
    void SetUp() override { threeRecords().write(dbf); }

    ScratchDir dir;
    const std::string dbf = dir.file("tabela.dbf");
    const std::string dbt = dir.file("tabela.dbt");
};

// check names the damage; a memo write then takes the end of the memo file (mending the
// field), and the table checks sound again.
TEST_F(ToolHostileFiles, NextFreeBlockPastTheEndIsNamedAndAWriteTakesTheEnd) {
    std::string memo = readFileBytes(dbt);
    memo.replace(0, 4, "\x40\x40\x40\x40");
    writeFileBytes(dbt, memo);

    const auto check = runTool({"check", dbf});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_THAT(check.err, HasSubstr("o próximo bloco livre (1077952576) do arquivo de memo \"" +
                                     dbt + "\" está além do fim do arquivo (" +
                                     std::to_string(memo.size()) + " bytes)"));

    const auto set = runTool({"set", dbf, "1", "TEXTO=hello"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(readFileBytes(dbt).size(), memo.size() + 512);
    EXPECT_EQ(runTool({"check", dbf}).out, "OK\n");
    EXPECT_THAT(runTool({"dump", dbf}).out, HasSubstr("um,1,hello\r\n"));
}

// Makes `path` one the tool cannot write: read-only for a user, immutable for root (who writes
// read-only files), as long as the object lives.
class Unwritable {
public:
    explicit Unwritable(std::string path) : m_path(std::move(path)) {
        if (::geteuid() != 0) {
            m_made = ::chmod(m_path.c_str(), 0444) == 0;
            return;
        }
        m_made = setImmutable(true);
    }
    ~Unwritable() {
        if (m_made && ::geteuid() == 0) setImmutable(false);
    }
    bool made() const { return m_made; }

private:
    // Not every file system has the flag (tmpfs has not).
    bool setImmutable(bool on) const {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) ::close(fd);
        return done;
    }

    std::string m_path;
    bool m_made = false;
};

// Without the right to write the memo file, empty refuses before touching either file.
TEST_F(ToolHostileFiles, EmptyWithAReadOnlyMemoFileChangesNothing) {
    const std::string before = readFileBytes(dbf) + readFileBytes(dbt);
    const Unwritable readOnly(dbt);
    if (!readOnly.made()) GTEST_SKIP() << "this file system cannot make a file unwritable to root";
    const auto empty = runTool({"empty", dbf});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_THAT(empty.err, HasSubstr("tabela.dbt\": o arquivo é somente de leitura"));
    EXPECT_EQ(readFileBytes(dbf) + readFileBytes(dbt), before);
}

// A FIFO, a device or a folder named as a table is refused at once by every command (an open
// of a FIFO would wait for a writer forever; `timeout` turns a hang into a failure).
TEST_F(ToolHostileFiles, AnythingButARegularFileIsRefusedAtOnce) {
    const std::string fifo = dir.file("t.dbf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::mkdir(dir.file("pasta.dbf").c_str(), 0755), 0);
    for (const std::string& table : {fifo, dir.file("pasta.dbf"), std::string("/dev/null")}) {
        for (const char* command : {"info", "check", "repair", "dump", "empty"}) {
            SCOPED_TRACE(table + " " + command);
            const auto r =
                runProcess("/usr/bin/timeout", {"10", FILMOTECA_DBF_TOOL, command, table});
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_THAT(r.err, HasSubstr("não é um arquivo comum"));
        }
    }
}

}  // namespace
