// Record locks taken by Edit, against another process, and failures of the engine while storing:
// each leaves the view in a sound state and loses nothing already stored.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "catalogue/Catalogue.h"
#include "platform/dbase/DbfError.h"
#include "platform/dbase/Table.h"
#include "tests/catalogue/DbfFixture.h"

namespace {

using catalogue::Catalogue;
using catalogue::RecordView;

// Another process that takes the lock of one record of a file when asked. It is forked before
// the test opens any table, so that it shares none of this process's open files or lock counts.
class OtherProcess {
public:
    OtherProcess(std::string path, dbase::RecNo recno) {
        if (pipe(m_command) != 0 || pipe(m_report) != 0) throw std::runtime_error("pipe");
        m_pid = fork();
        if (m_pid == 0) serve(path, recno);
    }
    ~OtherProcess() {
        send('Q');
        int status = 0;
        waitpid(m_pid, &status, 0);
        for (int fd : {m_command[0], m_command[1], m_report[0], m_report[1]}) close(fd);
    }
    // Takes the lock and keeps it; false when refused.
    bool hold() { return ask('H'); }
    // Takes the lock and releases it at once; false when refused.
    bool canLock() { return ask('T'); }

private:
    void serve(const std::string& path, dbase::RecNo recno) {
        std::unique_ptr<dbase::Table> table;
        char command = 'Q';
        while (read(m_command[0], &command, 1) == 1 && command != 'Q') {
            char answer = 'L';
            try {
                if (!table) table = dbase::Table::open(path);
                table->lockRecord(recno);
                if (command == 'T') table->unlockRecord(recno);
            } catch (...) {
                answer = 'F';
            }
            (void)!write(m_report[1], &answer, 1);
        }
        _exit(0);
    }
    void send(char command) { (void)!write(m_command[1], &command, 1); }
    bool ask(char command) {
        send(command);
        char answer = '?';
        (void)!read(m_report[0], &answer, 1);
        return answer == 'L';
    }

    int m_command[2]{-1, -1};
    int m_report[2]{-1, -1};
    pid_t m_pid = -1;
};

class RecordViewLocking : public ::testing::Test {
protected:
    fixture::FixtureCatalogue dir;
    Catalogue cat{dir.path()};
};

TEST_F(RecordViewLocking, EditHoldsTheRecordLockUntilPostCancelOrClose) {
    OtherProcess other(dir.file("Filme.DBF"), 1);
    cat.Table2.open();
    EXPECT_TRUE(other.canLock()) << "browsing locks nothing";
    cat.Table2.edit();
    EXPECT_FALSE(other.canLock()) << "the record being edited is locked in the file";
    cat.Table2.post();
    EXPECT_TRUE(other.canLock()) << "post releases the lock";
    cat.Table2.edit();
    cat.Table2.cancel();
    EXPECT_TRUE(other.canLock()) << "cancel releases the lock";
    cat.Table2.edit();
    cat.Table2.close();
    EXPECT_TRUE(other.canLock()) << "close releases the lock";
}

TEST_F(RecordViewLocking, RecordLockedElsewhereRefusesEditAndDeleteAndTheViewStaysBrowsing) {
    OtherProcess other(dir.file("Filme.DBF"), 1);
    ASSERT_TRUE(other.hold());
    cat.Table2.open();
    EXPECT_THROW(cat.Table2.edit(), dbase::DbfError);
    EXPECT_EQ(cat.Table2.state(), RecordView::State::Browsing);
    EXPECT_THROW(cat.Table2.remove(), dbase::DbfError);
    EXPECT_EQ(cat.Table2.rowCount(), 3);

    cat.Table2.next();  // another record is free
    cat.Table2.edit();
    EXPECT_EQ(cat.Table2.state(), RecordView::State::Editing);
}

TEST_F(RecordViewLocking, NumberTooWideForItsColumnFailsThePostAndKeepsTheEdit) {
    cat.Table2.open();
    cat.Table2.edit();
    cat.Table2.setFieldText("TITULO", "Nosferatu");
    cat.Table2.setFieldNumber("numero", 1234567);  // numero is 5 wide
    EXPECT_THROW(cat.Table2.post(), dbase::DbfError);
    EXPECT_EQ(cat.Table2.state(), RecordView::State::Editing);
    EXPECT_THROW(cat.Table2.next(), dbase::DbfError) << "a move completes the change first";
    EXPECT_EQ(cat.Table2.currentRow(), 0);

    cat.Table2.setFieldNumber("numero", 12);
    cat.Table2.next();
    cat.Table2.close();
    cat.Table2.open();
    EXPECT_EQ(cat.Table2.fieldText("TITULO"), "Nosferatu");
    EXPECT_EQ(cat.Table2.fieldNumber("numero"), 12);
}

}  // namespace
