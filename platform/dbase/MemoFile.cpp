#include "platform/dbase/MemoFile.h"

#include <algorithm>
#include <cstdint>

#include "platform/dbase/DbfMessages.h"
#include "platform/dbase/DbtMemoFile.h"
#include "platform/dbase/FptMemoFile.h"
#include "platform/files/FileLookup.h"

namespace dbase {

std::string MemoFile::fileName(MemoKind kind, const std::string& tablePath) {
    const std::string extension = kind == MemoKind::Fpt ? ".FPT" : ".DBT";
    const auto slash = tablePath.find_last_of('/');
    const auto dot = tablePath.find_last_of('.');
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? tablePath.substr(0, dot)
                                 : tablePath;
    return stem + extension;
}

std::optional<std::string> MemoFile::find(MemoKind kind, const std::string& tablePath,
                                          const Env& env) {
    return files::findFile(fileName(kind, tablePath), files::Wanted::RegularFile, env);
}

std::unique_ptr<MemoFile> MemoFile::open(MemoKind kind, const std::string& tablePath, Env& env) {
    const auto found = find(kind, tablePath, env);
    if (!found) {
        throw fileError(tablePath, "arquivo de memo \"" + baseName(fileName(kind, tablePath)) +
                                       "\" não encontrado");
    }
    std::unique_ptr<File> file = env.open(*found);
    if (kind == MemoKind::Fpt) return std::make_unique<FptMemoFile>(std::move(file));
    return std::make_unique<DbtMemoFile>(std::move(file), kind == MemoKind::Dbt4);
}

std::uint64_t MemoFile::freeBlock(std::uint64_t fileSize) const {
    return std::max<std::uint64_t>(blocksFor(fileSize), m_firstBlock);
}

void MemoFile::pastEnd(std::uint32_t block) const {
    throw fileError(m_file->name(),
                    "o memo do bloco " + std::to_string(block) + " passa do fim do arquivo");
}

namespace {

// Bytes read at once into the window.
constexpr std::size_t kWindowBytes = 1 << 20;

}  // namespace

void MemoFile::revalidate() {
    if (m_known && m_file->stamp() != m_knownStamp) {
        m_known = false;
        m_windowLength = 0;
    }
}

void MemoFile::loadWindow(std::uint64_t start) {
    m_windowStart = start;
    m_windowLength = 0;
    const std::uint64_t left = m_knownStamp.size > start ? m_knownStamp.size - start : 0;
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(left, kWindowBytes));
    // No bigger than the file: a small memo file costs no window of a mebibyte.
    if (m_window.size() < length) m_window.resize(length);
    m_windowLength = m_file->readAt(start, m_window.data(), length);
}

std::uint32_t MemoFile::storedNextFree() {
    unsigned char header[4] = {};
    m_file->readAt(0, header, 4);
    return nextFree(header);
}

std::string MemoFile::read(std::uint32_t block) {
    std::string text;
    readInto(block, text);
    return text;
}

void MemoFile::readInto(std::uint32_t block, std::string& text) {
    std::string rest;
    const auto [bytes, extent] = locate(block, rest);
    text.assign(bytes.substr(extent.textStart, extent.textLength));
}

MemoFile::Span MemoFile::span(std::uint32_t block) {
    std::string rest;
    const Extent extent = locate(block, rest).second;
    const std::uint64_t end = static_cast<std::uint64_t>(block) * m_blockSize + extent.stored;
    return Span{(end + m_blockSize - 1) / m_blockSize, extent.terminated};
}

std::pair<std::string_view, MemoFile::Extent> MemoFile::locate(std::uint32_t block,
                                                               std::string& rest) {
    if (!m_known) {
        m_knownStamp = m_file->stamp();
        m_known = true;
        m_windowLength = 0;
    }
    const std::uint64_t size = m_knownStamp.size;
    if (!holds(block, size)) pastEnd(block);
    const std::uint64_t start = static_cast<std::uint64_t>(block) * m_blockSize;
    const auto inWindow = [&] {
        return start >= m_windowStart && start < m_windowStart + m_windowLength;
    };
    if (!inWindow()) loadWindow(start);
    for (;;) {
        const std::uint64_t end = m_windowStart + m_windowLength;
        const std::string_view bytes(m_window.data() + (start - m_windowStart),
                                     static_cast<std::size_t>(end - start));
        // A window cut short by the file's end is the file's end, as far as we know it.
        if (auto extent = parse(bytes, end >= size || m_windowLength < kWindowBytes, block))
            return {bytes, *extent};
        if (m_windowStart == start) break;
        loadWindow(start);
    }
    return {rest, locateLong(block, size, rest)};
}

MemoFile::Extent MemoFile::locateLong(std::uint32_t block, std::uint64_t size, std::string& rest) {
    const std::uint64_t start = static_cast<std::uint64_t>(block) * m_blockSize;
    const std::uint64_t available = size - start;
    // The window starts at the memo's block and is full.
    const std::string_view head(m_window.data(), m_windowLength);
    if (const auto claimed = claimedBytes(head, block)) {
        // A length word is only a claim: one that runs past the end is the memo pointer past
        // the end, refused before anything is allocated for it.
        if (*claimed > available) pastEnd(block);
        rest.resize(static_cast<std::size_t>(*claimed));
        if (m_file->readAt(start, rest.data(), rest.size()) < rest.size()) pastEnd(block);
        return *parse(rest, true, block);
    }
    // No length to go by: read on in growing pieces until the memo's end mark or the file's
    // end, so that what is held never exceeds what was read.
    rest.assign(head);
    std::size_t piece = kWindowBytes;
    for (;;) {
        const std::uint64_t left = available - rest.size();
        piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece * 2));
        const std::size_t had = rest.size();
        rest.resize(had + piece);
        const std::size_t got = m_file->readAt(start + had, rest.data() + had, piece);
        rest.resize(had + got);
        const bool atEnd = got < piece || rest.size() >= available;
        if (auto extent = parse(rest, atEnd, block)) return *extent;
        if (atEnd) pastEnd(block);
    }
}

void MemoFile::put(std::uint64_t offset, std::string_view bytes) {
    m_file->writeAt(offset, bytes.data(), bytes.size());
    if (offset < m_windowStart + m_windowLength && m_windowStart < offset + bytes.size())
        m_windowLength = 0;
}

std::uint32_t MemoFile::write(std::string_view text) {
    if (text.empty()) return 0;
    if (!m_file->writable()) throw fileError(m_file->name(), "o arquivo é somente de leitura");
    // The header and size on disk, not in memory: another process may have added memos.
    revalidate();
    unsigned char header[4] = {};
    m_file->readAt(0, header, 4);
    // Never the header's next free block: past the end of the file it would leave a hole of
    // up to 2 TB before the text.
    const std::uint64_t block = freeBlock(m_file->size());
    const std::string data = blocks(text);
    const std::uint64_t next = block + blocksFor(data.size());
    // Block numbers are 32 bits wide in the header and in the records.
    if (next > UINT32_MAX) throw fileError(m_file->name(), "o arquivo de memo está cheio");
    // The text is whole on disk before the header hands its blocks out as used.
    put(block * m_blockSize, data);
    putNextFree(header, static_cast<std::uint32_t>(next));
    put(0, std::string_view(reinterpret_cast<const char*>(header), 4));
    if (m_known) m_knownStamp = m_file->stamp();
    return static_cast<std::uint32_t>(block);
}

void MemoFile::reset() {
    unsigned char header[4];
    putNextFree(header, m_firstBlock);
    m_file->writeAt(0, header, 4);
    const std::uint64_t headerBytes = static_cast<std::uint64_t>(m_firstBlock) * m_blockSize;
    m_file->truncate(headerBytes);
    m_known = false;
    m_windowLength = 0;
}

}  // namespace dbase
