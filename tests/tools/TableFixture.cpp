/*
 * Turns fields and records held in memory into the bytes of a .dbf and, when there is a field of
 * type M, of a .dbt beside it. addRecord gathers the rows first; write then goes through them
 * once, growing both files together so that a memo's block number can be read off the .dbt's
 * current size. The offset methods compute the same layout from the field widths, which lets tests
 * find bytes in the written file.
 */
#include "tests/tools/TableFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

void put16(std::string& b, size_t at, unsigned v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}

void put32(std::string& b, size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Right-aligns within exactly `width` characters; a longer value loses its end, so "12345" in
// width 4 becomes "1234".
std::string padLeft(const std::string& s, int width) {
    return s.size() >= static_cast<size_t>(width) ? s.substr(0, width)
                                                  : std::string(width - s.size(), ' ') + s;
}

std::string padRight(const std::string& s, int width) {
    std::string out = s.substr(0, width);
    out.resize(width, ' ');
    return out;
}

}  // namespace

TableFixture::TableFixture(std::uint8_t version, std::uint8_t languageDriver,
                           std::vector<Field> fields)
    : m_version(version), m_languageDriver(languageDriver), m_fields(std::move(fields)) {}

void TableFixture::addRecord(const std::vector<std::string>& values, bool deleted) {
    if (values.size() != m_fields.size()) throw std::logic_error("one value per field");
    m_records.emplace_back(values, deleted);
}

int TableFixture::headerLength() const { return 32 + 32 * static_cast<int>(m_fields.size()) + 1; }

int TableFixture::recordLength() const {
    int length = 1;
    for (const auto& f : m_fields) length += f.length;
    return length;
}

// `recno` counts from 1, while the `field` of fieldOffset counts from 0; both offsets allow for
// the deletion flag that opens a record.
int TableFixture::recordOffset(int recno) const {
    return headerLength() + (recno - 1) * recordLength();
}

int TableFixture::fieldOffset(int field) const {
    int offset = 1;
    for (int i = 0; i < field; ++i) offset += m_fields[i].length;
    return offset;
}

std::string TableFixture::memoBlock(const std::string& text) const {
    std::string block;
    if (m_version == 0x83) {
        block = text + "\x1A\x1A";
    } else {
        // The explicit length 4 keeps the NUL that a plain C string would stop at. The size stored
        // next counts these 8 header bytes as well as the text.
        block = std::string("\xFF\xFF\x08\x00", 4) + std::string(4, '\0') + text;
        put32(block, 4, static_cast<std::uint32_t>(text.size() + 8));
    }
    // Rounds up to whole blocks: 708 bytes in blocks of 512 give (708 + 511) / 512 = 2, so 1024
    // bytes. write divides by the block size and relies on this.
    block.resize((block.size() + m_blockSize - 1) / m_blockSize * m_blockSize, '\0');
    return block;
}

void TableFixture::write(const std::string& path) const {
    std::string dbf(headerLength(), '\0');
    dbf[0] = static_cast<char>(m_version);
    dbf[1] = 126;  // 2026-12-21
    dbf[2] = 12;
    dbf[3] = 21;
    put32(dbf, 4, static_cast<std::uint32_t>(m_records.size()));
    put16(dbf, 8, headerLength());
    put16(dbf, 10, recordLength());
    dbf[29] = static_cast<char>(m_languageDriver);
    bool hasMemo = false;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const auto& f = m_fields[i];
        const size_t at = 32 + 32 * i;
        dbf.replace(at, f.name.size(), f.name);
        dbf[at + 11] = f.type;
        dbf[at + 16] = static_cast<char>(f.length);
        dbf[at + 17] = static_cast<char>(f.decimals);
        hasMemo = hasMemo || f.type == 'M';
    }
    dbf[headerLength() - 1] = '\x0D';

    // Block 0 is the memo file's header, so the first memo gets number 1.
    std::string dbt(m_blockSize, '\0');
    for (const auto& [values, deleted] : m_records) {
        dbf += deleted ? '*' : ' ';
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const auto& f = m_fields[i];
            if (f.type == 'M') {
                std::string pointer;
                // An empty memo takes no block, and its pointer is written as blanks.
                if (!values[i].empty()) {
                    pointer = std::to_string(dbt.size() / m_blockSize);
                    dbt += memoBlock(values[i]);
                }
                dbf += padLeft(pointer, f.length);
            } else if (f.type == 'N') {
                dbf += padLeft(values[i], f.length);
            } else {
                dbf += padRight(values[i], f.length);
            }
        }
    }
    dbf += '\x1A';
    writeFileBytes(path, dbf);

    if (!hasMemo) return;
    // The next free block is known once the memos are in place: a header and three memo blocks
    // give 4.
    put32(dbt, 0, static_cast<std::uint32_t>(dbt.size() / m_blockSize));
    if (m_version != 0x83) {
        // At most eight characters, so the name ends before byte 16 and the fields set below stay
        // clear of it.
        const std::string stem = std::filesystem::path(path).stem().string().substr(0, 8);
        dbt.replace(8, stem.size(), stem);
        dbt[18] = 0x02;
        dbt[19] = 0x01;
        put16(dbt, 20, m_blockSize);
    }
    writeFileBytes(std::filesystem::path(path).replace_extension(".dbt").string(), dbt);
}

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}
