#pragma once

#include <string>

namespace dbftool {

// The table's header lock as the engine takes it (a write lock on the byte at 0xEFFFFFFE,
// fcntl), for the one write the tool makes itself: `repair` rewriting the header count, which
// must not race an append of another process re-reading it.
class HeaderLock {
public:
    // Opens `path` for writing and takes the lock, retrying briefly. Throws ToolError naming the
    // table when another process keeps it locked or the file cannot be opened.
    explicit HeaderLock(const std::string& path);
    ~HeaderLock();
    HeaderLock(const HeaderLock&) = delete;
    HeaderLock& operator=(const HeaderLock&) = delete;

    // The open descriptor, for the write made under the lock.
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

}  // namespace dbftool
