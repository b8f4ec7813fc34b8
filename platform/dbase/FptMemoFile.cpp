/*
 * Supplies the FoxPro layout to MemoFile, which does the reading, writing and block allocation. On
 * a read, parse is tried on the bytes at hand; when they stop short of the memo, claimedBytes
 * tells the base how much to fetch before parsing again. On a write, blocks builds the image and
 * putNextFree updates the header.
 */
#include "platform/dbase/FptMemoFile.h"

#include "platform/dbase/ByteOrder.h"
#include "platform/dbase/DbfMessages.h"

namespace dbase {

namespace {

constexpr std::uint32_t kHeaderBytes = 512;

using byteOrder::be32;
using byteOrder::putBe32;

std::uint32_t headerBlockSize(File& file) {
    unsigned char head[8] = {};
    if (file.readAt(0, head, sizeof head) < sizeof head) {
        throw fileError(file.name(), "arquivo de memo truncado: o cabeçalho está incompleto");
    }
    const std::uint32_t size = byteOrder::be16(head + 6);
    if (size == 0) throw fileError(file.name(), "tamanho de bloco zero no cabeçalho do memo");
    return size;
}

}  // namespace

FptMemoFile::FptMemoFile(std::unique_ptr<File> file) : MemoFile(std::move(file), 64, 8) {
    m_blockSize = headerBlockSize(*m_file);
    // Needs the block size just read: with 64-byte blocks the 512-byte header takes blocks 0 to 7,
    // so memos start at 8.
    m_firstBlock = static_cast<std::uint32_t>(blocksFor(kHeaderBytes));
}

std::uint32_t FptMemoFile::nextFree(const unsigned char* header) const { return be32(header); }

void FptMemoFile::putNextFree(unsigned char* header, std::uint32_t block) const {
    putBe32(header, block);
}

std::optional<MemoFile::Extent> FptMemoFile::parse(std::string_view memo, bool toEnd,
                                                   std::uint32_t block) const {
    if (memo.size() < 8) {
        if (toEnd) pastEnd(block);
        return std::nullopt;
    }
    const std::uint32_t length = be32(memo.data() + 4);
    // Compared by subtraction, since adding 8 to a length near 4 GiB could wrap in 32 bits.
    if (length > memo.size() - 8) {
        if (toEnd) pastEnd(block);
        return std::nullopt;
    }
    return Extent{8, length, 8 + std::size_t{length}, true};
}

std::optional<std::uint64_t> FptMemoFile::claimedBytes(std::string_view head,
                                                       std::uint32_t block) const {
    if (head.size() < 8) pastEnd(block);
    return 8 + std::uint64_t{be32(head.data() + 4)};
}

std::string FptMemoFile::blocks(std::string_view text) const {
    std::string data(8, '\0');
    putBe32(data.data(), 1);  // text
    putBe32(data.data() + 4, static_cast<std::uint32_t>(text.size()));
    data.append(text);
    // Zeros fill the last block: 100 bytes of text plus 8 make 108, stored as 128 with 64-byte
    // blocks.
    data.resize(static_cast<std::size_t>(blocksFor(data.size())) * m_blockSize, '\0');
    return data;
}

}  // namespace dbase
