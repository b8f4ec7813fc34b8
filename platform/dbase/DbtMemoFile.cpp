#include "platform/dbase/DbtMemoFile.h"

#include <cstring>

#include "platform/dbase/DbfMessages.h"

namespace dbase {

namespace {

constexpr std::uint32_t kLevelThreeBlock = 512;
const unsigned char kLevelFourMark[4] = {0xFF, 0xFF, 0x08, 0x00};

std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void putLe32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t headerBlockSize(File& file, bool levelFour) {
    unsigned char head[22] = {};
    if (file.readAt(0, head, sizeof head) < sizeof head) {
        throw fileError(file.name(), "arquivo de memo truncado: o cabeçalho está incompleto");
    }
    if (!levelFour) return kLevelThreeBlock;
    const std::uint32_t size = head[20] | (head[21] << 8);
    // Some writers leave the field at zero; they use 512-byte blocks.
    if (size == 0) return kLevelThreeBlock;
    if (size < 64 || size % 64 != 0) {
        throw fileError(file.name(), "tamanho de bloco inválido no cabeçalho do memo (" +
                                         std::to_string(size) + ")");
    }
    return size;
}

}  // namespace

DbtMemoFile::DbtMemoFile(std::unique_ptr<File> file, bool levelFour)
    : MemoFile(std::move(file), 512, 1), m_levelFour(levelFour) {
    m_blockSize = headerBlockSize(*m_file, levelFour);
}

std::uint32_t DbtMemoFile::nextFree() {
    unsigned char head[4];
    if (m_file->readAt(0, head, 4) < 4) return m_firstBlock;
    return le32(head);
}

std::string DbtMemoFile::read(std::uint32_t block) {
    if (!holds(block)) pastEnd(block);
    const std::uint64_t start = static_cast<std::uint64_t>(block) * m_blockSize;
    const std::uint64_t fileSize = m_file->size();
    unsigned char head[8] = {};
    const std::size_t got = m_file->readAt(start, head, sizeof head);
    if (got == sizeof head && std::memcmp(head, kLevelFourMark, 4) == 0) {
        const std::uint32_t length = le32(head + 4);
        if (length < 8 || start + length > fileSize) pastEnd(block);
        std::string text(length - 8, '\0');
        m_file->readAt(start + 8, text.data(), text.size());
        return text;
    }
    // Level III form: the text runs to the first 0x1A (or the end of the file).
    std::string text;
    std::string chunk(m_blockSize, '\0');
    for (std::uint64_t at = start; at < fileSize; at += chunk.size()) {
        const std::size_t n = m_file->readAt(at, chunk.data(), chunk.size());
        const auto end = std::string_view(chunk.data(), n).find('\x1A');
        if (end != std::string_view::npos) return text.append(chunk.data(), end);
        text.append(chunk.data(), n);
        if (n < chunk.size()) break;
    }
    return text;
}

std::uint32_t DbtMemoFile::write(std::string_view text) {
    if (text.empty()) return 0;
    const std::uint32_t block = freeBlock(nextFree());
    std::string data;
    if (m_levelFour) {
        unsigned char head[8];
        std::memcpy(head, kLevelFourMark, 4);
        putLe32(head + 4, static_cast<std::uint32_t>(text.size() + 8));
        data.assign(reinterpret_cast<const char*>(head), 8);
        data.append(text);
    } else {
        data.assign(text);
        data.append("\x1A\x1A");
    }
    const std::uint32_t used = blocksFor(data.size());
    data.resize(static_cast<std::size_t>(used) * m_blockSize, '\0');
    // The text is whole on disk before the header hands its blocks out as used.
    m_file->writeAt(static_cast<std::uint64_t>(block) * m_blockSize, data.data(), data.size());
    unsigned char next[4];
    putLe32(next, block + used);
    m_file->writeAt(0, next, 4);
    return block;
}

void DbtMemoFile::reset() {
    unsigned char next[4];
    putLe32(next, 1);
    m_file->writeAt(0, next, 4);
    m_file->truncate(m_blockSize);
}

}  // namespace dbase
