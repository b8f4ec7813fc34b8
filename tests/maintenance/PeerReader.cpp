/*
 * Gives the tests a view of the tables from outside the tested process, through two Python
 * children. One reads a table with dbfread and returns its records as JSON on standard output; the
 * other takes a lock and reports once it has it. The lock needs its own process because fcntl
 * locks held by one process never conflict with each other.
 */
#include "PeerReader.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>

#include "tests/support/ProcessRun.h"

namespace fixture {

std::vector<QJsonObject> peerRecords(const std::string& path) {
    static const char* const kScript =
        "import dbfread, json, sys\n"
        "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
        "print(json.dumps([dict(r) for r in t], default=str))\n";
    const testsupport::ProcessResult peer = testsupport::runPython(kScript, {path});
    // A failed run only records the failure and goes on; empty output then parses to an empty
    // array, so the caller gets no records.
    EXPECT_EQ(peer.exitCode, 0) << peer.err;
    std::vector<QJsonObject> records;
    const QByteArray out = QByteArray::fromStdString(peer.out);
    for (const auto& value : QJsonDocument::fromJson(out).array())
        records.push_back(value.toObject());
    return records;
}

OtherLockHolder::OtherLockHolder(const std::string& path, long long offset) {
    static const char* const kScript =
        "import fcntl, sys\n"
        "f = open(sys.argv[1], 'r+b')\n"
        "fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, int(sys.argv[2]))\n"
        "print('held', flush=True)\n"
        "sys.stdin.read()\n";
    m_process = std::make_unique<ChildProcess>(
        "/usr/bin/python3", std::vector<std::string>{"-c", kScript, path, std::to_string(offset)});
    // Waits for the child's line, so the lock is in place before the test goes on. With LOCK_NB a
    // refused lock raises in the script and nothing is printed.
    m_holding = m_process->readLine() == "held";
    EXPECT_TRUE(m_holding) << m_process->errorOutput();
}

OtherLockHolder::~OtherLockHolder() {
    // The holder ends when its input does; ChildProcess kills and reaps it in any case, so the
    // lock is gone when this returns.
    m_process->closeInput();
    m_process.reset();
}

}  // namespace fixture
