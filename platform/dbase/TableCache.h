#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/dbase/File.h"
#include "platform/dbase/TableContent.h"

namespace dbase {

// The one open descriptor of a table file in this process, with the byte-range locks this
// process holds on it. fcntl locks are the process's, and closing any descriptor of the file
// drops them all, so every Table of one file shares this object; the counts make a lock taken
// twice (two views of one file) survive the first release.
class SharedTableFile {
public:
    explicit SharedTableFile(std::unique_ptr<File> file) : m_file(std::move(file)) {}

    File& file() { return *m_file; }
    // False when another process holds a conflicting lock.
    bool lock(std::uint64_t offset, std::uint64_t length);
    void unlock(std::uint64_t offset, std::uint64_t length);

private:
    std::unique_ptr<File> m_file;
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> m_held;
};

// Process-wide memory of table files, keyed by canonical path: the shared descriptor while
// any Table of the file is open, and the content last read or written, reused by the next
// open as long as the file's stamp (size, mtime in ns, inode, header count) is unchanged.
class TableCache {
public:
    static TableCache& instance();

    // Opens the file unless a Table of it is already open. Throws DbfError.
    std::shared_ptr<SharedTableFile> file(const std::string& canonicalPath);

    // The content of the file as it is now: the cached one when its stamp matches `now`,
    // else read afresh (and remembered). Throws DbfError for a damaged file.
    std::shared_ptr<TableContent> content(const std::string& canonicalPath, File& file,
                                          const TableStamp& now);
    void forget(const std::string& canonicalPath);

    // The state of `file` now: its stat and the header's record count.
    static TableStamp stampOf(File& file);

private:
    std::mutex m_mutex;
    std::map<std::string, std::weak_ptr<SharedTableFile>> m_files;
    std::map<std::string, std::shared_ptr<TableContent>> m_contents;
};

}  // namespace dbase
