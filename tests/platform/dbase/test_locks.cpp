// Byte-range locks at the old engine's offsets: another process's lock gives a clear error
// naming the table at once, and ours are where the old engine's imitators look for them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "DbaseTestSupport.h"
#include "platform/dbase/Table.h"

namespace {

using dbtest::FieldSpec;

constexpr off_t kLockBase = 0xEFFFFFFE;
const std::vector<FieldSpec> kFields = {{"TITULO", 'C', 10}};

// A child process that runs `hold`, tells the parent, and waits for the parent's word before
// exiting (and so releasing whatever it holds).
class LockHolder {
public:
    explicit LockHolder(const std::function<void()>& hold) {
        if (pipe(m_ready) != 0 || pipe(m_done) != 0) throw std::runtime_error("pipe");
        m_pid = fork();
        if (m_pid == 0) {
            char c = 0;
            try {
                hold();
                c = 'y';
            } catch (...) {
                c = 'n';
            }
            if (write(m_ready[1], &c, 1) != 1) _exit(2);
            if (read(m_done[0], &c, 1) != 1) _exit(2);
            _exit(0);
        }
        char c = 0;
        if (read(m_ready[0], &c, 1) != 1 || c != 'y')
            throw std::runtime_error("the child could not lock");
    }
    ~LockHolder() { release(); }
    void release() {
        if (m_pid <= 0) return;
        char c = 'x';
        if (write(m_done[1], &c, 1) != 1) return;
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    int m_ready[2];
    int m_done[2];
    pid_t m_pid = 0;
};

void lockByte(const std::string& path, off_t offset) {
    const int fd = ::open(path.c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    if (fd < 0 || fcntl(fd, F_SETLK, &fl) != 0) throw std::runtime_error("lock");
}

// Whether another process holds byte `offset` of `path`.
bool lockedByOther(const std::string& path, off_t offset) {
    const int fd = ::open(path.c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    fcntl(fd, F_GETLK, &fl);
    ::close(fd);
    return fl.l_type != F_UNLCK;
}

std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const dbase::DbfError& e) {
        return e.what();
    }
    return "(no error)";
}

class Locks : public ::testing::Test {
protected:
    void SetUp() override {
        dbtest::DbfImage image;
        image.fields = kFields;
        image.records = {dbtest::recordBytes(kFields, {"Um"}),
                         dbtest::recordBytes(kFields, {"Dois"})};
        dbtest::writeAll(path, image.bytes());
    }
    dbtest::TempDir dir;
    std::string path = dir.file("Filme.DBF");
};

}  // namespace

TEST_F(Locks, RecordLockedByAnotherProcessIsRefusedNamingTheTable) {
    std::unique_ptr<dbase::Table> childTable;
    LockHolder holder([&] {
        childTable = dbase::Table::open(path);
        childTable->lockRecord(2);
    });
    EXPECT_TRUE(lockedByOther(path, kLockBase - 2));
    EXPECT_FALSE(lockedByOther(path, kLockBase - 1));

    auto table = dbase::Table::open(path);
    const std::string busy = "Registro bloqueado por outro usuário. Tabela: Filme.DBF";
    EXPECT_EQ(messageOf([&] { table->lockRecord(2); }), busy);
    dbase::Record r = table->read(2);
    r.values[0] = "Outro";
    EXPECT_EQ(messageOf([&] { table->rewrite(2, r); }), busy);
    EXPECT_EQ(messageOf([&] { table->markDeleted(2); }), busy);
    EXPECT_EQ(messageOf([&] { dbase::Table::emptyFile(path); }),
              "Tabela bloqueada por outro usuário. Tabela: Filme.DBF");
    EXPECT_EQ(table->read(2).values[0], "Dois");

    // Other records and appends go on.
    table->lockRecord(1);
    table->rewrite(1, r);
    table->unlockRecord(1);
    EXPECT_EQ(table->append(r), 3u);

    holder.release();
    table->lockRecord(2);
    table->rewrite(2, r);
    EXPECT_EQ(dbase::Table::open(path)->read(2).values[0], "Outro");
}

TEST_F(Locks, OurRecordLockLastsUntilUnlockOrClose) {
    auto table = dbase::Table::open(path);
    table->lockRecord(1);
    // A second view of the file in this process shares the lock; its release keeps ours.
    auto second = dbase::Table::open(path);
    second->lockRecord(1);
    second->unlockRecord(1);
    second.reset();
    EXPECT_TRUE([&] {
        // Seen from another process.
        const pid_t child = fork();
        if (child == 0) _exit(lockedByOther(path, kLockBase - 1) ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }());
    table.reset();
    EXPECT_FALSE(lockedByOther(path, kLockBase - 1));
}

TEST_F(Locks, AppendIsRefusedWhileAnotherProcessHoldsTheHeaderLock) {
    LockHolder holder([&] { lockByte(path, kLockBase); });
    auto table = dbase::Table::open(path);
    dbase::Record r = table->blankRecord();
    r.values[0] = "Tres";
    EXPECT_EQ(messageOf([&] { table->append(r); }),
              "Tabela bloqueada por outro usuário. Tabela: Filme.DBF");
    EXPECT_EQ(table->recordCount(), 2u);
    holder.release();
    EXPECT_EQ(table->append(r), 3u);
}

// Another writer's header lock is waited for, up to about a second: one released after
// 400 ms (twice the old engine's whole wait) lets the append through.
TEST_F(Locks, AppendWaitsForAHeaderLockReleasedWithinASecond) {
    LockHolder holder([&] { lockByte(path, kLockBase); });
    auto table = dbase::Table::open(path);
    dbase::Record r = table->blankRecord();
    r.values[0] = "Tres";
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        holder.release();
    });
    EXPECT_EQ(messageOf([&] { table->append(r); }), "(no error)");
    releaser.join();
    EXPECT_EQ(table->recordCount(), 3u);
    EXPECT_EQ(dbase::Table::open(path)->read(3).values[0], "Tres");
}

namespace {

// Whether byte `offset` of `path` is locked, as another process sees it.
bool seenLockedFromAnotherProcess(const std::string& path, off_t offset) {
    const pid_t child = fork();
    if (child == 0) _exit(lockedByOther(path, offset) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// A hold takes every lock byte, so no other process can write the file, while this process
// appends and reopens as usual; its release gives back every byte but this process's own locks.
TEST_F(Locks, AHoldKeepsOtherWritersOutAndLeavesOurOwnLocksWhenItGoes) {
    auto table = dbase::Table::open(path);
    table->lockRecord(1);  // an edit of our own, begun before the hold
    auto hold = table->holdAgainstOtherWriters();
    for (off_t offset : {off_t(0), kLockBase - 2, kLockBase, kLockBase + 1}) {
        EXPECT_TRUE(seenLockedFromAnotherProcess(path, offset)) << offset;
    }

    dbase::Record r = table->blankRecord();
    r.values[0] = "Tres";
    EXPECT_EQ(table->append(r), 3u);
    table->lockRecord(2);
    table->unlockRecord(2);
    EXPECT_EQ(dbase::Table::open(path)->select(nullptr).size(), 3u) << "a reopen sees our append";
    { auto nested = dbase::Table::open(path)->holdAgainstOtherWriters(); }
    EXPECT_TRUE(seenLockedFromAnotherProcess(path, kLockBase)) << "the outer hold remains";

    hold.reset();
    EXPECT_FALSE(seenLockedFromAnotherProcess(path, kLockBase));
    EXPECT_FALSE(seenLockedFromAnotherProcess(path, kLockBase - 2));
    EXPECT_FALSE(seenLockedFromAnotherProcess(path, 0));
    EXPECT_TRUE(seenLockedFromAnotherProcess(path, kLockBase - 1)) << "our edit's lock stays";
    table->unlockRecord(1);
    EXPECT_FALSE(seenLockedFromAnotherProcess(path, kLockBase - 1));
    // What was appended during the hold is in the file, as the first look after it finds.
    auto reopened = dbase::Table::open(path);
    ASSERT_EQ(reopened->select(nullptr).size(), 3u);
    EXPECT_EQ(reopened->read(3).values[0], "Tres");
}

TEST_F(Locks, AHoldIsRefusedWhileAnotherProcessHoldsAnyLock) {
    LockHolder holder([&] { lockByte(path, kLockBase - 2); });
    auto table = dbase::Table::open(path);
    EXPECT_EQ(messageOf([&] { table->holdAgainstOtherWriters(); }),
              "Tabela bloqueada por outro usuário. Tabela: Filme.DBF");
    holder.release();
    EXPECT_NE(table->holdAgainstOtherWriters(), nullptr);
}

// What a program that takes no locks writes during a hold is seen once the hold is gone.
TEST_F(Locks, AChangeMadeWithoutLocksDuringAHoldIsSeenAfterIt) {
    auto hold = dbase::Table::open(path)->holdAgainstOtherWriters();
    {
        dbtest::DbfImage image;
        image.fields = kFields;
        image.records = {dbtest::recordBytes(kFields, {"Um"}),
                         dbtest::recordBytes(kFields, {"Dois"}),
                         dbtest::recordBytes(kFields, {"Tres"})};
        const pid_t child = fork();
        if (child == 0) {
            dbtest::writeAll(path, image.bytes());
            _exit(0);
        }
        waitpid(child, nullptr, 0);
    }
    hold.reset();
    EXPECT_EQ(dbase::Table::open(path)->select(nullptr).size(), 3u);
}
