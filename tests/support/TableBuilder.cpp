/*
 * Builds a table and its memo file in memory and writes them out on request. Records gather in
 * m_records and memo texts in m_memo as they are added, while both headers are computed from the
 * current state when tableBytes() or memoBytes() is called. The version byte chooses the layout
 * throughout: level 7 has a longer header and descriptors, and 0x83 has its own memo form. Offsets
 * come from the same length methods that lay out the bytes, so they match what is written.
 */
#include "tests/support/TableBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {
namespace {

// Stores the low `count` bytes, least significant first: 0x0102 with count 2 becomes 02 01. The
// bytes must already exist in the string.
void putLe(std::string& bytes, std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool rightAligned(char type) { return type == 'N' || type == 'F' || type == 'M'; }

}  // namespace

std::string recordBytes(const std::vector<FieldSpec>& fields,
                        const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto length = static_cast<std::size_t>(fields[i].length);
        // Cutting the value first keeps the pad length below from going under zero. With length 5,
        // "42" becomes "   42" in an N field and "42   " in a C field.
        const std::string value = i < values.size() ? values[i].substr(0, length) : "";
        const std::string pad(length - value.size(), ' ');
        out += rightAligned(fields[i].type) ? pad + value : value + pad;
    }
    return out;
}

TableBuilder::TableBuilder(std::uint8_t version, std::uint8_t driverId,
                           std::vector<FieldSpec> fields)
    : m_version(version), m_driverId(driverId), m_fields(std::move(fields)) {}

void TableBuilder::setLastUpdate(int yearsSince1900, int month, int day) {
    m_updated[0] = static_cast<unsigned char>(yearsSince1900);
    m_updated[1] = static_cast<unsigned char>(month);
    m_updated[2] = static_cast<unsigned char>(day);
}

void TableBuilder::setMemoBlockSize(int bytes) {
    // Block numbers already handed out were counted in the old size and would point to the wrong
    // place.
    if (!m_memo.empty()) throw std::logic_error("the block size is set before the first memo");
    m_memoBlockSize = bytes;
}

int TableBuilder::headerLength() const {
    // Two fields without padding give 32 + 2 * 32 + 1 = 97 bytes, or 68 + 2 * 48 + 1 = 165 at
    // level 7; the 1 is the terminator.
    const int descriptor = levelSeven() ? 48 : 32;
    return (levelSeven() ? 68 : 32) + descriptor * static_cast<int>(m_fields.size()) + 1 +
           m_headerPadding;
}

int TableBuilder::recordLength() const {
    // Starts at 1 for the deletion flag, as fieldOffset() does.
    int length = 1;
    for (const auto& f : m_fields) length += f.length;
    return length;
}

int TableBuilder::recordOffset(int recno) const {
    return headerLength() + (recno - 1) * recordLength();
}

int TableBuilder::fieldOffset(int field) const {
    int offset = 1;
    for (int i = 0; i < field; ++i) offset += m_fields[static_cast<std::size_t>(i)].length;
    return offset;
}

bool TableBuilder::hasMemoFields() const {
    return std::any_of(m_fields.begin(), m_fields.end(),
                       [](const FieldSpec& f) { return f.type == 'M'; });
}

std::uint32_t TableBuilder::addMemo(std::string_view text) {
    const int blockSize = m_version == 0x83 ? 512 : m_memoBlockSize;
    std::string data;
    if (m_version == 0x83) {
        data.append(text).append("\x1A\x1A");
    } else {
        data.assign("\xFF\xFF\x08\x00\0\0\0\0", 8);
        // A text of 100 bytes is stored with length 108.
        putLe(data, 4, static_cast<std::uint32_t>(text.size() + 8), 4);
        data.append(text);
    }
    // Rounds up to whole blocks: with 512-byte blocks, 513 bytes take 1024. This keeps m_memo a
    // multiple of the block size, which the block number below relies on.
    data.resize((data.size() + blockSize - 1) / blockSize * blockSize, '\0');
    // Taken before the text is appended, and counted from 1 because block 0 is the header: with
    // 1024 bytes stored in 512-byte blocks, the next text starts at block 3.
    const auto block = static_cast<std::uint32_t>(1 + m_memo.size() / blockSize);
    m_memo += data;
    return block;
}

void TableBuilder::addRecord(const std::vector<std::string>& values, bool deleted) {
    std::vector<std::string> stored(values);
    // Missing values become empty and surplus ones are dropped, so the loop can index by field.
    stored.resize(m_fields.size());
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].type != 'M') continue;
        // The record keeps the block number as decimal text; an empty memo takes no block and
        // leaves the field blank.
        stored[i] = stored[i].empty() ? "" : std::to_string(addMemo(stored[i]));
    }
    addRawRecord(recordBytes(m_fields, stored), deleted);
}

void TableBuilder::addRawRecord(std::string_view bytes, bool deleted) {
    m_records += deleted ? '*' : ' ';
    m_records.append(bytes);
    ++m_count;
}

std::string TableBuilder::tableBytes() const {
    const bool level7 = levelSeven();
    const std::size_t descriptor = level7 ? 48 : 32;
    const std::size_t first = level7 ? 68 : 32;
    // Zero-filled at full length, so whatever is not set below, padding included, stays zero.
    std::string out(static_cast<std::size_t>(headerLength()), '\0');
    out[0] = static_cast<char>(m_version);
    for (int i = 0; i < 3; ++i) out[1 + i] = static_cast<char>(m_updated[i]);
    putLe(out, 4, m_count, 4);
    putLe(out, 8, static_cast<std::uint32_t>(headerLength()), 2);
    putLe(out, 10, static_cast<std::uint32_t>(recordLength()), 2);
    out[29] = static_cast<char>(m_driverId);
    if (level7) out.replace(32, m_driverName.size(), m_driverName);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const std::size_t at = first + i * descriptor;
        // Ten characters at most leave the eleventh byte of the name slot zero, just before the
        // type at 11.
        const std::string name = m_fields[i].name.substr(0, level7 ? 32 : 10);
        out.replace(at, name.size(), name);
        out[at + (level7 ? 32 : 11)] = m_fields[i].type;
        out[at + (level7 ? 33 : 16)] = static_cast<char>(m_fields[i].length);
        out[at + (level7 ? 34 : 17)] = static_cast<char>(m_fields[i].decimals);
    }
    // Counted back from the end, past the padding: a 97-byte header has it at 96, and 10 bytes of
    // padding make the header 107 long but leave it at 96.
    out[out.size() - 1 - static_cast<std::size_t>(m_headerPadding)] = '\x0D';
    out += m_records;
    out += '\x1A';
    return out;
}

std::string TableBuilder::memoBytes() const {
    const int blockSize = m_version == 0x83 ? 512 : m_memoBlockSize;
    std::string header(static_cast<std::size_t>(blockSize), '\0');
    // The next free block, by the same count as in addMemo().
    putLe(header, 0, static_cast<std::uint32_t>(1 + m_memo.size() / blockSize), 4);
    if (m_version != 0x83) {
        header[18] = 0x02;
        header[19] = 0x01;
        putLe(header, 20, static_cast<std::uint32_t>(blockSize), 2);
    }
    return header + m_memo;
}

void TableBuilder::write(const std::string& path, std::string memoPath) const {
    writeFileBytes(path, tableBytes());
    if (!hasMemoFields()) return;
    if (memoPath.empty()) memoPath = std::filesystem::path(path).replace_extension(".dbt").string();
    std::string memo = memoBytes();
    if (m_version != 0x83) {
        // dBASE IV keeps the table's name (up to eight letters) in the memo header.
        const std::string stem = std::filesystem::path(path).stem().string().substr(0, 8);
        memo.replace(8, stem.size(), stem);
    }
    writeFileBytes(memoPath, memo);
}

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open, since writing to such a stream leaves it in its failed state.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace testsupport
