#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A small dBASE table written byte by byte at test time, so every fixture (and every kind of
// damage done to it afterwards) is known down to the byte. Writes level III (0x03, 0x83 with
// a .DBT of 512-byte blocks ended by 0x1A 0x1A) and level IV (0x8B, a .DBT whose memos start
// with FF FF 08 00 and a length that counts those 8 bytes).
class TableFixture {
public:
    struct Field {
        std::string name;
        char type;  // C N D L M
        int length;
        int decimals = 0;
    };

    TableFixture(std::uint8_t version, std::uint8_t languageDriver, std::vector<Field> fields);

    // Values as the record stores them, in the file's code page: C left-aligned and padded,
    // N right-aligned, D YYYYMMDD, L T/F, M the memo text ("" for none).
    void addRecord(const std::vector<std::string>& values, bool deleted = false);
    void setMemoBlockSize(int bytes) { m_blockSize = bytes; }

    // Writes `path` and, when the table has memo fields, the .dbt beside it (same name,
    // extension replaced by ".dbt").
    void write(const std::string& path) const;

    // Byte offset of record `recno` (from 1) in the .DBF, and of field `field` inside it.
    int recordOffset(int recno) const;
    int fieldOffset(int field) const;
    int headerLength() const;
    int recordLength() const;

private:
    std::string memoBlock(const std::string& text) const;

    std::uint8_t m_version;
    std::uint8_t m_languageDriver;
    std::vector<Field> m_fields;
    std::vector<std::pair<std::vector<std::string>, bool>> m_records;
    int m_blockSize = 512;
};

// Whole-file helpers for the tests.
std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);
