#pragma once

#include <memory>
#include <string>

#include "platform/dbase/File.h"

namespace dbftool {

// The table's header lock as the engine takes it (dbase::lockOffsets::header()), for the one
// write the tool makes itself: `repair` rewriting the header count, which must not race an
// append of another process re-reading it.
class HeaderLock {
public:
    // Opens `path` for writing and takes the lock, retrying briefly. Throws ToolError naming the
    // table when another process keeps it locked or the file cannot be written.
    explicit HeaderLock(const std::string& path);
    HeaderLock(const HeaderLock&) = delete;
    HeaderLock& operator=(const HeaderLock&) = delete;

    // The open file, for the reads and the write made under the lock: closing any other
    // descriptor of the table in this process would drop the lock.
    dbase::File& file() const { return *m_file; }

private:
    std::unique_ptr<dbase::File> m_file;  // closing it releases the lock
};

}  // namespace dbftool
