#include "platform/dbase/MemoFile.h"

#include <algorithm>

#include "platform/dbase/DbfMessages.h"
#include "platform/dbase/DbtMemoFile.h"
#include "platform/dbase/FileLookup.h"
#include "platform/dbase/FileOpener.h"
#include "platform/dbase/FptMemoFile.h"

namespace dbase {

std::unique_ptr<MemoFile> MemoFile::open(MemoKind kind, const std::string& tablePath) {
    const std::string extension = kind == MemoKind::Fpt ? ".FPT" : ".DBT";
    const auto slash = tablePath.find_last_of('/');
    const auto dot = tablePath.find_last_of('.');
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? tablePath.substr(0, dot)
                                 : tablePath;
    const auto found = lookUpFile(stem + extension);
    if (!found) {
        throw fileError(tablePath,
                        "arquivo de memo \"" + baseName(stem + extension) + "\" não encontrado");
    }
    std::unique_ptr<File> file = openFile(*found);
    if (kind == MemoKind::Fpt) return std::make_unique<FptMemoFile>(std::move(file));
    return std::make_unique<DbtMemoFile>(std::move(file), kind == MemoKind::Dbt4);
}

std::uint32_t MemoFile::freeBlock(std::uint32_t headerNextFree, std::uint64_t fileSize) const {
    return std::max({headerNextFree, blocksFor(fileSize), m_firstBlock});
}

void MemoFile::pastEnd(std::uint32_t block) const {
    throw fileError(m_file->name(),
                    "o memo do bloco " + std::to_string(block) + " passa do fim do arquivo");
}

void MemoFile::revalidate() {
    if (m_loaded && m_file->stamp() != m_loadedStamp) {
        m_loaded = false;
        m_bytes.clear();
    }
}

std::string MemoFile::read(std::uint32_t block) {
    if (!m_loaded) {
        m_loadedStamp = m_file->stamp();
        m_bytes.resize(m_loadedStamp.size);
        m_bytes.resize(m_file->readAt(0, m_bytes.data(), m_bytes.size()));
        m_loaded = true;
    }
    if (!holds(block, m_bytes.size())) pastEnd(block);
    return parse(m_bytes, static_cast<std::uint64_t>(block) * m_blockSize, block);
}

void MemoFile::put(std::uint64_t offset, std::string_view bytes) {
    m_file->writeAt(offset, bytes.data(), bytes.size());
    if (!m_loaded) return;
    if (m_bytes.size() < offset + bytes.size()) m_bytes.resize(offset + bytes.size(), '\0');
    m_bytes.replace(offset, bytes.size(), bytes);
}

std::uint32_t MemoFile::write(std::string_view text) {
    if (text.empty()) return 0;
    // The header and size on disk, not in memory: another process may have added memos.
    revalidate();
    unsigned char header[4] = {};
    m_file->readAt(0, header, 4);
    const std::uint32_t block = freeBlock(nextFree(header), m_file->size());
    const std::string data = blocks(text);
    // The text is whole on disk before the header hands its blocks out as used.
    put(static_cast<std::uint64_t>(block) * m_blockSize, data);
    putNextFree(header, block + blocksFor(data.size()));
    put(0, std::string_view(reinterpret_cast<const char*>(header), 4));
    if (m_loaded) m_loadedStamp = m_file->stamp();
    return block;
}

void MemoFile::reset() {
    unsigned char header[4];
    putNextFree(header, m_firstBlock);
    m_file->writeAt(0, header, 4);
    const std::uint64_t headerBytes = static_cast<std::uint64_t>(m_firstBlock) * m_blockSize;
    m_file->truncate(headerBytes);
    m_loaded = false;
    m_bytes.clear();
}

}  // namespace dbase
