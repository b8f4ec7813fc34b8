#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/dbase/File.h"
#include "platform/dbase/PosixEnv.h"

// The real disk, with the rules of hostile files checked at every call the engine makes: no
// write starts past the end of the file (beyond the header gap a memo file may have), no
// truncate grows a file, and no read asks for more than the file holds (beyond a small
// fixed-size header read). A breach aborts, which libFuzzer reports as a crash.
namespace fuzz {

// A write may leave a gap this long before it: a memo file shorter than its header, or the
// rest of the last block of one whose last text was not padded.
inline constexpr std::uint64_t kLargestGap = 65536;
// Reads of a fixed size (a header, a count) may run past a short file's end.
inline constexpr std::size_t kFixedRead = 4096;

class GuardedFile : public dbase::File {
public:
    explicit GuardedFile(std::unique_ptr<dbase::File> file) : m_file(std::move(file)) {}

    const std::string& name() const override { return m_file->name(); }
    bool writable() const override { return m_file->writable(); }
    dbase::FileStamp stamp() override { return m_file->stamp(); }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
        if (n > kFixedRead && offset + n > m_file->size()) std::abort();
        return m_file->readAt(offset, buffer, n);
    }
    void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
        if (offset > m_file->size() + kLargestGap) std::abort();
        m_file->writeAt(offset, data, n);
    }
    void truncate(std::uint64_t size) override {
        if (size > m_file->size()) std::abort();
        m_file->truncate(size);
    }
    void sync() override { m_file->sync(); }
    void startWriteback() override { m_file->startWriteback(); }
    bool tryLock(std::uint64_t offset, std::uint64_t length) override {
        return m_file->tryLock(offset, length);
    }
    void unlock(std::uint64_t offset, std::uint64_t length) override {
        m_file->unlock(offset, length);
    }

private:
    std::unique_ptr<dbase::File> m_file;
};

class GuardedEnv : public dbase::PosixEnv {
public:
    std::unique_ptr<dbase::File> open(const std::string& path) const override {
        return std::make_unique<GuardedFile>(PosixEnv::open(path));
    }
};

}  // namespace fuzz
