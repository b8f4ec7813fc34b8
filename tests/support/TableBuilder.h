#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The one writer of test tables: dBASE tables and their .DBT memo files built byte by byte, so
// that a fixture (and any damage done to it afterwards) is known down to the byte and does not
// depend on the engine under test. Shared by the tests and the benchmarks.
namespace testsupport {

// One field descriptor.
struct FieldSpec {
    std::string name;
    char type;  // C N F D L M, or any other type letter the level has
    int length;
    int decimals = 0;
};

// A record's bytes after its deletion flag, from one text per field (missing ones blank):
// text left-aligned, numbers (N, F) and memo block numbers (M) right-aligned, blank-padded and
// cut to the field's length.
std::string recordBytes(const std::vector<FieldSpec>& fields,
                        const std::vector<std::string>& values);

// A table of any level: header (32 bytes, or 68 for level 7 with its driver name), field
// descriptors (32 bytes, or 48 for level 7), the 0x0D terminator, the records and the 0x1A end
// mark. Memo texts go to a .DBT: for version 0x83 the dBASE III form (512-byte blocks, a text
// ended by 0x1A 0x1A), for any other the dBASE IV form (FF FF 08 00 and a length that counts
// those 8 bytes, blocks of setMemoBlockSize). Block 0 is the memo header, its bytes 0-3 the next
// free block.
class TableBuilder {
public:
    using Field = FieldSpec;

    TableBuilder(std::uint8_t version, std::uint8_t driverId, std::vector<FieldSpec> fields);

    void setDriverName(std::string name) { m_driverName = std::move(name); }  // level 7
    // Header bytes 1-3; 2026-12-21 unless set.
    void setLastUpdate(int yearsSince1900, int month, int day);
    // dBASE IV memo blocks (512 unless set); call before the first memo.
    void setMemoBlockSize(int bytes);
    // Zero bytes after the header's 0x0D terminator, counted in its length, as Visual FoxPro
    // and some dBASE writers leave them: they move where the records start.
    void setHeaderPadding(int bytes) { m_headerPadding = bytes; }

    // Values as the record stores them, in the file's code page: C left-aligned and padded,
    // N right-aligned, D YYYYMMDD, L T/F, M the memo text ("" for none), which goes to fresh
    // blocks of the memo file. Missing values are blank.
    void addRecord(const std::vector<std::string>& values, bool deleted = false);
    // A record given as its bytes after the deletion flag (see recordBytes).
    void addRawRecord(std::string_view bytes, bool deleted = false);
    // Adds `text` to the memo file in the table's form; returns its first block.
    std::uint32_t addMemo(std::string_view text);

    std::string tableBytes() const;
    std::string memoBytes() const;
    bool hasMemoFields() const;
    // Writes `path` and, when the table has memo fields, its memo file at `memoPath` (by
    // default `path` with the extension ".dbt"). Throws std::runtime_error when it cannot.
    void write(const std::string& path, std::string memoPath = {}) const;

    // Byte offset of record `recno` (from 1) in the .DBF, and of field `field` inside it.
    int recordOffset(int recno) const;
    int fieldOffset(int field) const;
    int headerLength() const;
    int recordLength() const;

private:
    bool levelSeven() const { return m_version == 0x04 || m_version == 0x8C; }

    std::uint8_t m_version;
    int m_headerPadding = 0;
    std::uint8_t m_driverId;
    std::vector<FieldSpec> m_fields;
    std::string m_driverName;
    unsigned char m_updated[3] = {126, 12, 21};
    std::uint32_t m_count = 0;
    std::string m_records;  // every record, deletion flag included
    int m_memoBlockSize = 512;
    std::string m_memo;  // the memo file after its header block
};

// Whole-file helpers.
std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

}  // namespace testsupport
