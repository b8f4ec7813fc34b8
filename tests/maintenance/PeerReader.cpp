#include "PeerReader.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace fixture {

std::vector<QJsonObject> peerRecords(const std::string& path) {
    static const char* const kScript =
        "import dbfread, json, sys\n"
        "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
        "print(json.dumps([dict(r) for r in t], default=str))\n";
    QProcess peer;
    peer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), QString::fromLatin1(kScript), QString::fromStdString(path)});
    EXPECT_TRUE(peer.waitForFinished(30000));
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    std::vector<QJsonObject> records;
    for (const auto& value : QJsonDocument::fromJson(peer.readAllStandardOutput()).array())
        records.push_back(value.toObject());
    return records;
}

OtherLockHolder::OtherLockHolder(const std::string& path, long long offset)
    : m_process(std::make_unique<QProcess>()) {
    static const char* const kScript =
        "import fcntl, sys\n"
        "f = open(sys.argv[1], 'r+b')\n"
        "fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, int(sys.argv[2]))\n"
        "print('held', flush=True)\n"
        "sys.stdin.read()\n";
    m_process->start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromLatin1(kScript),
                      QString::fromStdString(path), QString::number(offset)});
    m_holding = m_process->waitForReadyRead(10000) &&
                m_process->readAllStandardOutput().startsWith("held");
    EXPECT_TRUE(m_holding) << m_process->readAllStandardError().toStdString();
}

OtherLockHolder::~OtherLockHolder() {
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(5000)) m_process->kill();
}

}  // namespace fixture
