#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/dbase/Date.h"
#include "platform/dbase/File.h"
#include "platform/files/FolderView.h"

namespace dbase {

class TableCache;

// The engine's only door to the disk and the clock: every table and memo file is found,
// stat'ed, opened and dated through the Env its Table was opened with. Env::posix() is the
// real one; a test hands Table::open an Env of its own (usually a PosixEnv with one method
// overridden) to see or cut short the engine's writes, without any global state.
//
// An Env also keeps the table files its Tables have open (see TableCache): one descriptor per
// file, so that the process's fcntl locks on it hold. Tables of one file in one process are
// opened through one Env.
//
// REQUIRES: an Env outlives every Table opened through it. Its destruction closes the files
// it kept open, syncing what was written to them.
class Env : public files::FolderView {
public:
    Env();
    ~Env() override;
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    // The environment of the process: POSIX calls, the real clock. Every Table uses it unless
    // given another.
    static Env& posix();

    // Opens the file at `path` for reading and writing, or for reading only when the file
    // allows no more, without ever waiting. Throws DbfError naming the file when it cannot be
    // opened at all or is not a regular file (a FIFO, a device, a folder).
    virtual std::unique_ptr<File> open(const std::string& path) const = 0;
    // The stamp of the regular file `path` names (symbolic links followed); nullopt when there
    // is none, or it is not a regular file.
    virtual std::optional<FileStamp> stat(const std::string& path) const = 0;
    // The absolute path of what `path` names, with no symbolic link, "." or ".." in it;
    // nullopt when it does not exist.
    virtual std::optional<std::string> canonicalPath(const std::string& path) const = 0;
    // (typeOf and list, from files::FolderView, serve the file lookup.)
    // A clock that only moves forward, in nanoseconds from an arbitrary start.
    virtual std::int64_t monotonicNs() const = 0;
    // Today's date where the user is.
    virtual Date today() const = 0;

    // The table files that Tables of this Env hold or held open.
    TableCache& tables() { return *m_tables; }

    // The folder where "order by" keeps the orders it computed (SortOrderCache), for the next
    // run; empty, as made: no such folder, every order is computed.
    void setSortOrderCacheFolder(std::string folder) { m_sortOrderCacheFolder = std::move(folder); }
    const std::string& sortOrderCacheFolder() const { return m_sortOrderCacheFolder; }
    // The engine's own small files (the sort order cache), not tables. The whole of the regular
    // file `path` when it holds at most `maxBytes`, else nullopt.
    virtual std::optional<std::string> readSmallFile(const std::string& path,
                                                     std::uint64_t maxBytes) const;
    // Replaces `path` whole: a temporary file of its folder (made when missing) renamed over
    // it, so a reader finds the old bytes or the new ones. False when any step fails.
    virtual bool replaceSmallFile(const std::string& path, const std::string& bytes) const;

private:
    std::unique_ptr<TableCache> m_tables;
    std::string m_sortOrderCacheFolder;
};

}  // namespace dbase
