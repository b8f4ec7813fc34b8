#pragma once

#include <memory>
#include <string>

#include "platform/dbase/File.h"

struct stat;

namespace dbase {

// The stamp of a file as stat or fstat gave it.
FileStamp stampFromStat(const struct stat& st);

// A File over a POSIX descriptor: pread/pwrite, fcntl record locks, fdatasync.
//
// fcntl locks belong to the process and vanish when ANY descriptor of the file is closed, so
// the engine keeps one PosixFile per file and process (see TableCache) instead of opening the
// same file twice.
class PosixFile : public File {
public:
    // Opens for reading and writing, or for reading only when the file allows no more.
    // Throws DbfError when the file cannot be opened at all or is not a regular file (a FIFO,
    // a device, a folder), which is never opened and so never waited for.
    static std::unique_ptr<PosixFile> open(const std::string& path);
    ~PosixFile() override;

    const std::string& name() const override { return m_name; }
    bool writable() const override { return m_writable; }
    FileStamp stamp() override;
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override;
    void writeAt(std::uint64_t offset, const void* data, std::size_t n) override;
    void truncate(std::uint64_t size) override;
    void sync() override;
    void startWriteback() override;
    bool tryLock(std::uint64_t offset, std::uint64_t length) override;
    void unlock(std::uint64_t offset, std::uint64_t length) override;

private:
    PosixFile(std::string name, int fd, bool writable);
    [[noreturn]] void fail(const char* what) const;

    std::string m_name;
    int m_fd;
    bool m_writable;
};

}  // namespace dbase
