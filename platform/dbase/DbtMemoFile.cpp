/*
 * Turns stored .DBT bytes into the place of a memo's text, and a text into whole blocks ready to
 * write, as the format-specific steps behind MemoFile. A memo being read is recognised by its own
 * first bytes, while m_levelFour decides the form written and where the block size comes from.
 * Bytes that stop too early give nullopt unless toEnd says no more will come; impossible lengths
 * go to pastEnd.
 */
#include "platform/dbase/DbtMemoFile.h"

#include <cstring>

#include "platform/dbase/ByteOrder.h"
#include "platform/dbase/DbfMessages.h"

namespace dbase {

namespace {

constexpr std::uint32_t kLevelThreeBlock = 512;
const char kLevelFourMark[4] = {'\xFF', '\xFF', '\x08', '\x00'};

using byteOrder::le32;

// All 22 bytes are required in either form, although level III ignores the size field, so a
// shorter file is refused.
std::uint32_t headerBlockSize(File& file, bool levelFour) {
    unsigned char head[22] = {};
    if (file.readAt(0, head, sizeof head) < sizeof head) {
        throw fileError(file.name(), "arquivo de memo truncado: o cabeçalho está incompleto");
    }
    if (!levelFour) return kLevelThreeBlock;
    const std::uint32_t size = byteOrder::le16(head + 20);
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
    : MemoFile(std::move(file), kLevelThreeBlock, 1), m_levelFour(levelFour) {
    // The base starts with 512 because the header can only be read once it owns the file.
    m_blockSize = headerBlockSize(*m_file, levelFour);
}

std::uint32_t DbtMemoFile::nextFree(const unsigned char* header) const { return le32(header); }

void DbtMemoFile::putNextFree(unsigned char* header, std::uint32_t block) const {
    byteOrder::putLe32(header, block);
}

std::optional<MemoFile::Extent> DbtMemoFile::parse(std::string_view memo, bool toEnd,
                                                   std::uint32_t block) const {
    if (memo.size() < 8 && !toEnd) return std::nullopt;
    if (memo.size() >= 8 && std::memcmp(memo.data(), kLevelFourMark, 4) == 0) {
        const std::uint32_t length = le32(memo.data() + 4);
        if (length < 8) pastEnd(block);
        if (length > memo.size()) {
            if (toEnd) pastEnd(block);
            return std::nullopt;
        }
        // A length of 13 means five bytes of text starting at offset 8.
        return Extent{8, length - 8, length, true};
    }
    // Level III form: the text runs to the first 0x1A (or the end of the file).
    const auto mark = memo.find('\x1A');
    if (mark == std::string_view::npos) {
        if (!toEnd) return std::nullopt;
        return Extent{0, memo.size(), memo.size(), false};
    }
    // With "abc" before the mark, the text is 3 bytes and the extent 4, mark included.
    return Extent{0, mark, mark + 1, true};
}

std::optional<std::uint64_t> DbtMemoFile::claimedBytes(std::string_view head,
                                                       std::uint32_t block) const {
    if (head.size() < 8 || std::memcmp(head.data(), kLevelFourMark, 4) != 0) return std::nullopt;
    const std::uint32_t length = le32(head.data() + 4);
    if (length < 8) pastEnd(block);
    return length;
}

std::string DbtMemoFile::blocks(std::string_view text) const {
    std::string data;
    if (m_levelFour) {
        data.assign(kLevelFourMark, 4);
        const auto length = static_cast<std::uint32_t>(text.size() + 8);
        char bytes[4];
        byteOrder::putLe32(bytes, length);
        data.append(bytes, 4);
        data.append(text);
    } else {
        data.assign(text);
        data.append("\x1A\x1A");
    }
    // NULs fill the last block, so the data is a whole number of blocks.
    data.resize(static_cast<std::size_t>(blocksFor(data.size())) * m_blockSize, '\0');
    return data;
}

}  // namespace dbase
