#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dbase {

// What identifies one state of a file on disk: a change by anyone changes at least one part.
// A write changes the modification and change times; a rename of the file, or of another
// file over it, changes its change time and (over it) drops its link count to zero.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;
    std::uint64_t inode = 0;
    std::uint64_t links = 1;
    bool operator==(const FileStamp&) const = default;
};

// One open file as the engine reads and writes it, handed out by its Env (Env.h), so tests
// can hand it short reads, failed writes and truncated files. Offsets and sizes are in bytes. Errors other than a short read throw
// DbfError naming the file.
class File {
public:
    virtual ~File() = default;

    virtual const std::string& name() const = 0;  // the path, for messages
    virtual bool writable() const = 0;

    virtual FileStamp stamp() = 0;
    std::uint64_t size() { return stamp().size; }

    // Reads up to n bytes at offset; returns how many were there (fewer only at the end).
    virtual std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) = 0;
    // Writes all n bytes or throws.
    virtual void writeAt(std::uint64_t offset, const void* data, std::size_t n) = 0;
    virtual void truncate(std::uint64_t size) = 0;
    // Everything written so far reaches the disk.
    virtual void sync() = 0;
    // Starts writing to the disk what was written so far, without waiting for it.
    virtual void startWriteback() {}

    // A byte-range lock (exclusive), never waiting: false when another process holds a
    // conflicting one. Locks may lie beyond the end of the file.
    virtual bool tryLock(std::uint64_t offset, std::uint64_t length) = 0;
    virtual void unlock(std::uint64_t offset, std::uint64_t length) = 0;
};

}  // namespace dbase
