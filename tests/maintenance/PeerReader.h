#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace fixture {

// The live records of a table as python3-dbfread reads them (Debian's /usr/bin/python3), each
// as field name -> value (texts, numbers, null for blank). Fails the test when the peer
// cannot read the file.
std::vector<QJsonObject> peerRecords(const std::string& path);

// Another running program holding one fcntl lock byte of a table (the engine's lock offsets:
// record n at 0xEFFFFFFE - n, the header at 0xEFFFFFFE) until it goes.
class OtherLockHolder {
public:
    OtherLockHolder(const std::string& path, long long offset);
    ~OtherLockHolder();
    bool holding() const { return m_holding; }

    static long long recordLock(int recno) { return 0xEFFFFFFELL - recno; }
    static long long headerLock() { return 0xEFFFFFFELL; }

private:
    std::unique_ptr<QProcess> m_process;
    bool m_holding = false;
};

}  // namespace fixture
