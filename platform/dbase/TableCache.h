#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/dbase/File.h"
#include "platform/dbase/MemoFile.h"
#include "platform/dbase/TableContent.h"

namespace dbase {

class Env;

// Everything this process holds of one table file, shared by every Table of that file:
//   - the one open descriptor: fcntl locks belong to the process and vanish when ANY
//     descriptor of the file is closed, so the file is never opened twice;
//   - the locks taken through it, counted, so a lock taken by two views survives the
//     first release;
//   - the memo file, and the records as last read or written (content), so that a view sees
//     at once what another stored and a reopen of an unchanged file reads nothing.
// Writes made through it are synced to disk by flush(), or at the latest when the process
// lets go of the file (cache eviction or exit).
class SharedTableFile {
public:
    // `path` is the name under which the file was found, `inode` the file's, `env` the one
    // that opened it (its memo file and clock too).
    SharedTableFile(std::string path, std::unique_ptr<File> file, std::uint64_t inode, Env& env)
        : m_path(std::move(path)), m_file(std::move(file)), m_inode(inode), m_env(env) {}
    ~SharedTableFile();

    const std::string& path() const { return m_path; }
    File& file() { return *m_file; }
    Env& env() { return m_env; }
    std::uint64_t inode() const { return m_inode; }
    // False when another process holds a conflicting lock.
    bool lock(std::uint64_t offset, std::uint64_t length);
    void unlock(std::uint64_t offset, std::uint64_t length);

    // Every lock byte of the file at once (Table::Hold), counted like the others. While it is
    // held, lock() and unlock() only count: the bytes are this process's already, and giving
    // one back would open a gap another process could lock. Releasing the last hold gives back
    // every byte except those of the locks still counted, which stay locked throughout.
    bool holdAllLocks();
    void releaseAllLocks();
    bool holdsAllLocks() const { return m_holdingAll > 0; }

    // The Tables open on this file: each adds itself when made and removes itself when gone.
    void addTable() { ++m_tables; }
    void removeTable() { --m_tables; }
    bool hasTables() const { return m_tables > 0; }

    std::shared_ptr<TableContent> content;  // null until first read
    std::unique_ptr<MemoFile> memo;         // null until a table with memo fields opens

    void markDirty() { m_dirty = true; }
    // Syncs the table and its memo file when something was written since the last sync.
    void sync();
    // Starts writing them out to the disk without waiting (a Table that wrote is closing).
    // At most one start per 200 ms: a close within that pause leaves the start to the next
    // open or close of the file after the pause, or to the sync when the process lets go of
    // it, so that a loop of open, append, close does not send one disk write per record.
    void startWriteback();
    // Starts the writeback a close left for later, once its pause is over.
    void writebackIfDue();

private:
    std::string m_path;
    std::unique_ptr<File> m_file;
    std::uint64_t m_inode;
    Env& m_env;
    std::atomic<int> m_tables = 0;
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> m_held;  // by offset, then length
    int m_holdingAll = 0;
    bool m_dirty = false;
    bool m_writebackPending = false;
    std::int64_t m_lastWritebackNs = 0;
};

// The map from a table file's canonical path to its SharedTableFile, one per Env (the
// process's is Env::posix()'s). Files no Table uses stay open for the next open, up to a limit.
class TableCache {
public:
    // Files are found, stat'ed and opened through `env`, which owns the cache.
    explicit TableCache(Env& env) : m_env(env) {}
    ~TableCache();

    // The file and canonical path that `path` names (exact name, else a case-insensitive match
    // in its folder), with the file's stat when it was taken on the way. Throws DbfError when
    // there is no such file.
    //
    // A name opened before that is its own canonical path (absolute, no symbolic link, found
    // by its exact name) costs one fstat of the descriptor held: when that equals the stamp
    // of the content in memory, the file is the one the name gives and it is unchanged
    // (`unchanged`), since renaming it away, or another file over it, changes its change time
    // and the latter leaves it no links. Any difference goes the long way: the name is looked
    // up and stat'ed again. Other names are stat'ed at every open.
    struct Resolved {
        std::shared_ptr<SharedTableFile> shared;
        FileStamp stamp;
        bool unchanged = false;  // stamp equals shared->content's: nothing to read again
    };
    Resolved resolve(const std::string& path);

    // True when a Table holds open the file that `path` names (same lookup as resolve).
    bool isOpen(const std::string& path);

    // The state of `file` now: its stat (or `known`, taken just before) and the header's count.
    static TableStamp stampOf(File& file, const FileStamp* known = nullptr);

private:
    std::shared_ptr<SharedTableFile> file(const std::string& found, const std::string& canonical,
                                          std::uint64_t inode);

    struct Name {
        std::string found;
        std::string canonical;
        std::uint64_t inode = 0;
        bool direct = false;  // the name is its own canonical path and was found as given
        std::weak_ptr<SharedTableFile> file;
    };
    Env& m_env;
    std::mutex m_mutex;
    std::unordered_map<std::string, Name> m_names;
    std::map<std::string, std::shared_ptr<SharedTableFile>> m_files;
};

}  // namespace dbase
