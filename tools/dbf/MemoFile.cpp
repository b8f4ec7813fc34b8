/*
 * Loads a memo file into memory and judges single memos in it. The constructor takes the next free
 * block and the block size from the header, in the byte order of the kind. faultAt then turns a
 * block number into a byte offset, finds where that memo ends and rounds this up to a block. A
 * file that can't be loaded throws, while a bad memo is returned as text, so a caller can go on to
 * the next pointer.
 */
#include "tools/dbf/MemoFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files/FileLookup.h"
#include "tools/dbf/FileFault.h"

namespace dbftool {
namespace {

// Starts from the highest byte, so 00 02 00 00 gives 512. The cast stops bytes from 0x80 up being
// sign-extended into the result. The caller makes sure that four bytes exist at `at`.
std::uint32_t littleEndian32(const std::string& b, size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::uint32_t bigEndian32(const std::string& b, size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

}  // namespace

std::optional<std::string> MemoFile::locate(const std::string& tablePath, MemoKind kind) {
    // The engine's spelling of the name, so that an exact match is the file the engine opens.
    const std::string extension = kind == MemoKind::Fpt ? ".FPT" : ".DBT";
    return files::findFile(std::filesystem::path(tablePath).replace_extension(extension).string(),
                           files::Wanted::RegularFile);
}

MemoFile::MemoFile(const std::string& path, MemoKind kind) : m_path(path), m_kind(kind) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw fileFault(path, "não foi possível abrir (" + std::string(std::strerror(errno)) + ")");
    m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The header reads below reach offset 21 at most, so this one test covers them all.
    if (m_bytes.size() < 24) throw fileFault(path, "curto demais para um arquivo de memo");
    if (kind == MemoKind::Fpt) {
        m_nextFree = bigEndian32(m_bytes, 0);
        m_blockSize =
            static_cast<unsigned char>(m_bytes[6]) << 8 | static_cast<unsigned char>(m_bytes[7]);
    } else {
        m_nextFree = littleEndian32(m_bytes, 0);
        // A Dbt3 file has no size read from it and keeps the 512 set in the class.
        if (kind == MemoKind::Dbt4)
            m_blockSize = static_cast<unsigned char>(m_bytes[20]) |
                          static_cast<unsigned char>(m_bytes[21]) << 8;
    }
    // faultAt divides by the block size, so zero must not remain.
    if (m_blockSize == 0) m_blockSize = 512;
}

// `endBlock` is written only when the result is empty; after a fault it holds whatever the caller
// put there.
std::string MemoFile::faultAt(std::uint32_t block, std::uint64_t& endBlock) const {
    // Widened before multiplying: block 8388608 of 512 bytes starts at 4294967296, which would
    // wrap to 0 in 32 bits.
    const std::uint64_t start = std::uint64_t{block} * m_blockSize;
    const std::uint64_t size = m_bytes.size();
    if (start >= size)
        return "ponteiro de memo " + std::to_string(block) + " além do fim do arquivo de memo \"" +
               m_path + "\"";
    std::uint64_t end = 0;
    switch (m_kind) {
        case MemoKind::Dbt3: {
            // Text up to the first 0x1A (writers put two).
            const void* mark = std::memchr(m_bytes.data() + start, 0x1A, size - start);
            if (mark == nullptr)
                return "memo do bloco " + std::to_string(block) + " sem marca de fim (0x1A) em \"" +
                       m_path + "\"";
            end = static_cast<const char*>(mark) - m_bytes.data() + 1;
            break;
        }
        case MemoKind::Dbt4: {
            // The size test comes first, so the eight header bytes are known to exist before the
            // length is read.
            if (start + 8 > size || m_bytes.compare(start, 4, "\xFF\xFF\x08\x00", 4) != 0)
                return "bloco de memo " + std::to_string(block) + " sem cabeçalho de memo em \"" +
                       m_path + "\"";
            const std::uint32_t length =
                littleEndian32(m_bytes, start + 4);  // counts those 8 bytes
            // A length under 8 would end the memo inside its own header.
            if (length < 8 || start + length > size)
                return "memo do bloco " + std::to_string(block) + " cortado pelo fim de \"" +
                       m_path + "\"";
            end = start + length;
            break;
        }
        case MemoKind::Fpt: {
            if (start + 8 > size)
                return "memo do bloco " + std::to_string(block) + " cortado pelo fim de \"" +
                       m_path + "\"";
            const std::uint32_t length = bigEndian32(m_bytes, start + 4);
            if (start + 8 + length > size)
                return "memo do bloco " + std::to_string(block) + " cortado pelo fim de \"" +
                       m_path + "\"";
            // Here the length leaves out the 8 header bytes, unlike Dbt4: 100 bytes of text are
            // stored as 100, not 108.
            end = start + 8 + length;
            break;
        }
        case MemoKind::None:
            break;
    }
    // Rounds up to whole blocks: with 512-byte blocks an end at 1024 gives 2, and one at 1025
    // gives 3.
    endBlock = (end + m_blockSize - 1) / m_blockSize;
    return {};
}

}  // namespace dbftool
