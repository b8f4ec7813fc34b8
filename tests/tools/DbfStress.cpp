// A writer process for the crash and concurrency tests, driving the engine directly.
//
//   dbf-stress churn FILE SEED PERCENT   rewrites and appends (PERCENT of the writes) forever,
//                                   until killed, after writing "ready\n" to stdout once the
//                                   table is open
//   dbf-stress append FILE TAG N    writes "ready\n" once the table is open, waits for one
//                                   byte (or end of input) on stdin, then
//                                   appends N records: TAG (the first field) "<TAG><i>", the
//                                   last field "<TAG><i> memo"
//
//   dbf-stress rewrite FILE N       waits like append, then rewrites every record of the table
//                                   N times over, in turn, with the next generation of the
//                                   churn values; then writes "appended meanwhile <n>\n"
//   dbf-stress hold FILE RECNO      locks record RECNO (0: the header, as an append does), writes
//                                   "locked\n", keeps the lock until its input ends
//
// Exit status 0 when done, 1 and a message on stderr on any error.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "platform/dbase/Table.h"
#include "tests/tools/StressValues.h"

namespace {

constexpr unsigned kMaxRecords = 3000;
constexpr int kAppendAttempts = 100;
// A pause between writes stretches a writer's run well past the engine's lock retry pause,
// so two writers started together really take turns.
constexpr auto kBetweenWrites = std::chrono::microseconds(100);

void store(dbase::Record& record, unsigned recno, unsigned gen) {
    record.values.at(0) = stress::tag(recno, gen);
    record.values.at(1) = std::to_string(gen);
    record.values.at(2) = stress::memo(recno, gen);
}

// Tells the test the table is open, then waits until the test lets every writer go at once.
void waitForGo() {
    std::cout << "ready\n" << std::flush;
    char go = 0;
    (void)!::read(0, &go, 1);
}

[[noreturn]] void churn(const std::string& path, unsigned seed, unsigned appendPercent) {
    const auto table = dbase::Table::open(path);
    std::cout << "ready\n" << std::flush;
    std::mt19937 random(seed);
    for (;;) {
        const dbase::RecNo count = table->recordCount();
        if (count < kMaxRecords && random() % 100 < appendPercent) {
            dbase::Record record = table->blankRecord();
            store(record, count + 1, 0);
            table->append(record);
            continue;
        }
        const dbase::RecNo recno = 1 + random() % count;
        dbase::Record record = table->read(recno);
        const unsigned gen = static_cast<unsigned>(std::stoul(record.values.at(1))) + 1;
        store(record, recno, gen);
        table->lockRecord(recno);
        table->rewrite(recno, record);
        table->unlockRecord(recno);
    }
}

// A failed append (a lock held too long by the other writer) is retried as a user would;
// the test then finds out whether a failed attempt left anything behind.
int appendMany(const std::string& path, const std::string& tag, int n) {
    const auto table = dbase::Table::open(path);
    waitForGo();
    int retries = 0;
    for (int i = 1; i <= n; ++i) {
        dbase::Record record = table->blankRecord();
        record.values.at(0) = tag + std::to_string(i);
        record.values.back() = tag + std::to_string(i) + " memo";
        for (int attempt = 1;; ++attempt) {
            try {
                table->append(record);
                break;
            } catch (const dbase::DbfError&) {
                if (attempt == kAppendAttempts) throw;
                ++retries;
            }
        }
        std::this_thread::sleep_for(kBetweenWrites);
    }
    table->flush();
    std::cout << "retries " << retries << "\n";
    return 0;
}

int rewriteMany(const std::string& path, int rounds) {
    const auto table = dbase::Table::open(path);
    const dbase::RecNo count = table->recordCount();
    waitForGo();
    for (int round = 0; round < rounds; ++round) {
        for (dbase::RecNo recno = 1; recno <= count; ++recno) {
            table->lockRecord(recno);
            dbase::Record record = table->read(recno);
            const unsigned gen = static_cast<unsigned>(std::stoul(record.values.at(1))) + 1;
            store(record, recno, gen);
            table->rewrite(recno, record);
            table->unlockRecord(recno);
            std::this_thread::sleep_for(kBetweenWrites);
        }
    }
    table->flush();
    // Records another process appended meanwhile: proof that the two ran at the same time.
    table->refresh();
    std::cout << "appended meanwhile " << table->recordCount() - count << "\n";
    return 0;
}

// The header lock an append takes, held the way the engine takes it (fcntl, the old engine's
// offset), since the table's interface only takes it inside append().
void lockHeader(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0xEFFFFFFE;
    lock.l_len = 1;
    if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0)
        throw std::runtime_error("cannot lock the header");
}

int hold(const std::string& path, dbase::RecNo recno) {
    const auto table = dbase::Table::open(path);
    int fd = -1;
    if (recno == 0)
        lockHeader(path, fd);
    else
        table->lockRecord(recno);
    std::cout << "locked\n" << std::flush;
    char c = 0;
    while (::read(0, &c, 1) > 0) {
    }
    if (fd >= 0) ::close(fd);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "churn" && argc == 5)
            churn(argv[2], static_cast<unsigned>(std::stoul(argv[3])),
                  static_cast<unsigned>(std::stoul(argv[4])));
        if (mode == "rewrite" && argc == 4) return rewriteMany(argv[2], std::stoi(argv[3]));
        if (mode == "hold" && argc == 4)
            return hold(argv[2], static_cast<dbase::RecNo>(std::stoul(argv[3])));
        if (mode == "append" && argc == 5) return appendMany(argv[2], argv[3], std::stoi(argv[4]));
        std::cerr << "usage: dbf-stress churn FILE SEED PERCENT | append FILE TAG N | rewrite FILE "
                     "N | hold FILE RECNO\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
