#include "platform/dbase/FptMemoFile.h"

#include "platform/dbase/DbfMessages.h"

namespace dbase {

namespace {

constexpr std::uint32_t kHeaderBytes = 512;

std::uint32_t be32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
void putBe32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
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

std::uint32_t FptMemoFile::nextFree(const unsigned char* header) const { return be32(header); }

void FptMemoFile::putNextFree(unsigned char* header, std::uint32_t block) const {
    putBe32(reinterpret_cast<char*>(header), block);
}

std::optional<std::string> FptMemoFile::parse(std::string_view memo, bool toEnd,
                                              std::uint32_t block) const {
    if (memo.size() < 8) {
        if (toEnd) pastEnd(block);
        return std::nullopt;
    }
    const std::uint32_t length = be32(reinterpret_cast<const unsigned char*>(memo.data()) + 4);
    if (length > memo.size() - 8) {
        if (toEnd) pastEnd(block);
        return std::nullopt;
    }
    return std::string(memo.substr(8, length));
}

std::string FptMemoFile::blocks(std::string_view text) const {
    std::string data(8, '\0');
    putBe32(data.data(), 1);  // text
    putBe32(data.data() + 4, static_cast<std::uint32_t>(text.size()));
    data.append(text);
    data.resize(static_cast<std::size_t>(blocksFor(data.size())) * m_blockSize, '\0');
    return data;
}

}  // namespace dbase
