#include "platform/dbase/TableCache.h"

#include "platform/dbase/FileOpener.h"

namespace dbase {

bool SharedTableFile::lock(std::uint64_t offset, std::uint64_t length) {
    auto& held = m_held[{offset, length}];
    if (held == 0 && !m_file->tryLock(offset, length)) {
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
        m_file->unlock(offset, length);
        m_held.erase(it);
    }
}

TableCache& TableCache::instance() {
    static TableCache cache;
    return cache;
}

std::shared_ptr<SharedTableFile> TableCache::file(const std::string& canonicalPath) {
    std::lock_guard lock(m_mutex);
    auto& slot = m_files[canonicalPath];
    if (auto open = slot.lock()) return open;
    auto opened = std::make_shared<SharedTableFile>(openFile(canonicalPath));
    slot = opened;
    return opened;
}

std::shared_ptr<TableContent> TableCache::content(const std::string& canonicalPath, File& file,
                                                  const TableStamp& now) {
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_contents.find(canonicalPath);
        if (it != m_contents.end() && it->second->stamp() == now) return it->second;
    }
    std::shared_ptr<TableContent> fresh = TableContent::load(file);
    std::lock_guard lock(m_mutex);
    m_contents[canonicalPath] = fresh;
    return fresh;
}

void TableCache::forget(const std::string& canonicalPath) {
    std::lock_guard lock(m_mutex);
    m_contents.erase(canonicalPath);
}

TableStamp TableCache::stampOf(File& file) {
    TableStamp stamp;
    stamp.file = file.stamp();
    unsigned char count[4] = {};
    if (file.readAt(4, count, 4) == 4) {
        stamp.headerCount = count[0] | (count[1] << 8) | (count[2] << 16) |
                            (static_cast<std::uint32_t>(count[3]) << 24);
    }
    return stamp;
}

}  // namespace dbase
