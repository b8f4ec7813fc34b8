#pragma once

#include <QJsonObject>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbase/LockOffsets.h"
#include "tests/support/ChildProcess.h"

namespace fixture {

// The live records of a table as python3-dbfread reads them (Debian's /usr/bin/python3), each
// as field name -> value (texts, numbers, null for blank). Fails the test when the peer
// cannot read the file.
std::vector<QJsonObject> peerRecords(const std::string& path);

// Another running program holding one fcntl lock byte of a table (at one of the engine's lock
// offsets) until it goes.
class OtherLockHolder {
public:
    OtherLockHolder(const std::string& path, long long offset);
    ~OtherLockHolder();
    bool holding() const { return m_holding; }

    static long long recordLock(int recno) {
        return static_cast<long long>(dbase::lockOffsets::record(static_cast<dbase::RecNo>(recno)));
    }
    static long long headerLock() { return static_cast<long long>(dbase::lockOffsets::header()); }

private:
    std::unique_ptr<ChildProcess> m_process;
    bool m_holding = false;
};

}  // namespace fixture
