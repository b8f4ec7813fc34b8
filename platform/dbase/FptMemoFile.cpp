#include "platform/dbase/FptMemoFile.h"

#include "platform/dbase/DbfMessages.h"

namespace dbase {

namespace {

constexpr std::uint32_t kHeaderBytes = 512;

std::uint32_t be32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
void putBe32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * (3 - i)));
}

std::uint32_t headerBlockSize(File& file) {
    unsigned char head[8] = {};
    if (file.readAt(0, head, sizeof head) < sizeof head) {
        throw fileError(file.name(), "arquivo de memo truncado: o cabeçalho está incompleto");
    }
    const std::uint32_t size = (head[6] << 8) | head[7];
    if (size == 0) throw fileError(file.name(), "tamanho de bloco zero no cabeçalho do memo");
    return size;
}

}  // namespace

FptMemoFile::FptMemoFile(std::unique_ptr<File> file) : MemoFile(std::move(file), 64, 8) {
    m_blockSize = headerBlockSize(*m_file);
    m_firstBlock = blocksFor(kHeaderBytes);
}

std::uint32_t FptMemoFile::nextFree() {
    unsigned char head[4];
    if (m_file->readAt(0, head, 4) < 4) return m_firstBlock;
    return be32(head);
}

std::string FptMemoFile::read(std::uint32_t block) {
    if (!holds(block)) pastEnd(block);
    const std::uint64_t start = static_cast<std::uint64_t>(block) * m_blockSize;
    unsigned char head[8];
    if (m_file->readAt(start, head, sizeof head) < sizeof head) pastEnd(block);
    const std::uint32_t length = be32(head + 4);
    if (start + 8 + length > m_file->size()) pastEnd(block);
    std::string data(length, '\0');
    m_file->readAt(start + 8, data.data(), data.size());
    return data;
}

std::uint32_t FptMemoFile::write(std::string_view text) {
    if (text.empty()) return 0;
    const std::uint32_t block = freeBlock(nextFree());
    std::string data(8, '\0');
    putBe32(reinterpret_cast<unsigned char*>(data.data()), 1);
    putBe32(reinterpret_cast<unsigned char*>(data.data()) + 4,
            static_cast<std::uint32_t>(text.size()));
    data.append(text);
    const std::uint32_t used = blocksFor(data.size());
    data.resize(static_cast<std::size_t>(used) * m_blockSize, '\0');
    // The text is whole on disk before the header hands its blocks out as used.
    m_file->writeAt(static_cast<std::uint64_t>(block) * m_blockSize, data.data(), data.size());
    unsigned char next[4];
    putBe32(next, block + used);
    m_file->writeAt(0, next, 4);
    return block;
}

void FptMemoFile::reset() {
    unsigned char next[4];
    putBe32(next, m_firstBlock);
    m_file->writeAt(0, next, 4);
    m_file->truncate(static_cast<std::uint64_t>(m_firstBlock) * m_blockSize);
}

}  // namespace dbase
