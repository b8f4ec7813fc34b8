#include "platform/dbase/TableCache.h"

#include <algorithm>

#include "platform/dbase/ByteOrder.h"
#include "platform/dbase/DbfMessages.h"
#include "platform/dbase/Env.h"
#include "platform/dbase/LockOffsets.h"
#include "platform/files/FileLookup.h"

namespace dbase {

namespace {

// Idle files kept open beyond this are closed.
constexpr std::size_t kIdleFilesKept = 32;

// The shortest time between two writeback starts of one file.
constexpr std::int64_t kWritebackPauseNs = 200'000'000;

// The stamp of the regular file at `path`, through `env`; false when there is none.
bool statFile(const Env& env, const std::string& path, FileStamp& stamp) {
    const std::optional<FileStamp> found = env.stat(path);
    if (found) stamp = *found;
    return found.has_value();
}

}  // namespace

SharedTableFile::~SharedTableFile() {
    try {
        sync();
    } catch (const DbfError&) {
        // Nothing can be reported here; the data were written, only their sync failed.
    }
}

bool SharedTableFile::lock(std::uint64_t offset, std::uint64_t length) {
    auto& held = m_held[{offset, length}];
    if (held == 0 && m_holdingAll == 0 && !m_file->tryLock(offset, length)) {
        m_held.erase({offset, length});
        return false;
    }
    ++held;
    return true;
}

void SharedTableFile::unlock(std::uint64_t offset, std::uint64_t length) {
    const auto it = m_held.find({offset, length});
    if (it == m_held.end()) return;
    if (--it->second == 0) {
        if (m_holdingAll == 0) m_file->unlock(offset, length);
        m_held.erase(it);
    }
}

bool SharedTableFile::holdAllLocks() {
    if (m_holdingAll == 0 && !m_file->tryLock(0, lockOffsets::wholeTableEnd())) return false;
    ++m_holdingAll;
    return true;
}

void SharedTableFile::releaseAllLocks() {
    if (m_holdingAll == 0 || --m_holdingAll > 0) return;
    // The gaps between the locks still counted, in offset order.
    std::uint64_t from = 0;
    for (const auto& [range, count] : m_held) {
        if (range.first > from) m_file->unlock(from, range.first - from);
        from = std::max(from, range.first + range.second);
    }
    if (from < lockOffsets::wholeTableEnd())
        m_file->unlock(from, lockOffsets::wholeTableEnd() - from);
}

void SharedTableFile::sync() {
    if (!m_dirty) return;
    m_file->sync();
    if (memo) memo->sync();
    m_dirty = false;
}

void SharedTableFile::startWriteback() {
    const std::int64_t now = m_env.monotonicNs();
    if (m_lastWritebackNs != 0 && now - m_lastWritebackNs < kWritebackPauseNs) {
        m_writebackPending = true;
        return;
    }
    m_writebackPending = false;
    m_lastWritebackNs = now;
    m_file->startWriteback();
    if (memo) memo->startWriteback();
}

void SharedTableFile::writebackIfDue() {
    if (m_writebackPending) startWriteback();
}

TableCache::~TableCache() {
    // Files close (and sync) before the cache's members go.
    m_files.clear();
}

TableCache::Resolved TableCache::resolve(const std::string& path) {
    Resolved out;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_names.find(path);
        // The most usual case: a name opened before, whose file has not changed since.
        if (it != m_names.end() && it->second.direct) {
            if (auto shared = it->second.file.lock(); shared && shared->content) {
                // Held against every other writer: the content in memory is the file's.
                if (shared->holdsAllLocks()) {
                    shared->writebackIfDue();
                    out.stamp = shared->content->stamp().file;
                    out.shared = std::move(shared);
                    out.unchanged = true;
                    return out;
                }
                const FileStamp stamp = shared->file().stamp();
                if (stamp.links > 0 && stamp == shared->content->stamp().file) {
                    shared->writebackIfDue();
                    out.shared = std::move(shared);
                    out.stamp = stamp;
                    out.unchanged = true;
                    return out;
                }
            }
        }
        // The usual case: a name opened before, still naming the same file.
        FileStamp stamp;
        if (it != m_names.end() && statFile(m_env, it->second.found, stamp) &&
            stamp.inode == it->second.inode &&
            (it->second.found == path || !statFile(m_env, path, out.stamp))) {
            const auto file = m_files.find(it->second.canonical);
            if (file != m_files.end() && file->second->inode() == stamp.inode) {
                out.shared = file->second;
                out.stamp = stamp;
                it->second.file = out.shared;
                out.shared->writebackIfDue();
                return out;
            }
        }
    }
    const auto found = files::findFile(path, files::Wanted::RegularFile, m_env);
    const auto resolved = found ? m_env.canonicalPath(*found) : std::nullopt;
    if (!resolved || !statFile(m_env, *resolved, out.stamp)) {
        // A FIFO, device or folder under the name is not opened at all (opening a FIFO waits
        // for a writer).
        const auto type = m_env.typeOf(path, files::FolderView::Links::Follow);
        if (type && *type != files::FolderView::EntryType::Regular)
            throw fileError(path, "não é um arquivo comum");
        throw fileError(path, "arquivo não encontrado");
    }
    out.shared = file(*found, *resolved, out.stamp.inode);
    std::lock_guard lock(m_mutex);
    m_names[path] =
        Name{*found, *resolved, out.stamp.inode, *found == path && path == *resolved, out.shared};
    return out;
}

bool TableCache::isOpen(const std::string& path) {
    const auto found = files::findFile(path, files::Wanted::RegularFile, m_env);
    const auto canonical = found ? m_env.canonicalPath(*found) : std::nullopt;
    if (!canonical) return false;
    std::lock_guard lock(m_mutex);
    const auto it = m_files.find(*canonical);
    return it != m_files.end() && it->second->hasTables();
}

std::shared_ptr<SharedTableFile> TableCache::file(const std::string& found,
                                                  const std::string& canonical,
                                                  std::uint64_t inode) {
    std::lock_guard lock(m_mutex);
    auto& slot = m_files[canonical];
    if (slot && slot->inode() == inode) return slot;
    // New, or a new file under the same name (an open Table of the old one keeps that).
    slot = std::make_shared<SharedTableFile>(found, m_env.open(canonical), inode, m_env);
    std::shared_ptr<SharedTableFile> opened = slot;
    for (auto it = m_files.begin(); it != m_files.end() && m_files.size() > kIdleFilesKept;) {
        if (it->second.use_count() == 1 && it->first != canonical) {
            it = m_files.erase(it);
        } else {
            ++it;
        }
    }
    return opened;
}

TableStamp TableCache::stampOf(File& file, const FileStamp* known) {
    TableStamp stamp;
    stamp.file = known ? *known : file.stamp();
    unsigned char count[4] = {};
    if (file.readAt(4, count, 4) == 4) {
        stamp.headerCount = byteOrder::le32(count);
    }
    return stamp;
}

}  // namespace dbase
