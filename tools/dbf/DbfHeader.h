#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dbftool {

// One field descriptor as it stands in the file.
struct RawField {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
    int offset = 0;  // from the start of the record, the deletion flag being byte 0
};

// Which memo file format a table's memo fields point into.
enum class MemoKind { None, Dbt3, Dbt4, Fpt };

// The header of a .DBF file read straight from its bytes, without the engine: what `info`
// shows and what `check` and `repair` need to compare the header count with the file length
// (the engine reads the whole records present and would hide the disagreement).
class DbfHeader {
public:
    // Reads the file at `path` (the exact name, else a case-insensitive match in its folder;
    // `path` below is the file found). Throws ToolError naming the file and the fault when the
    // header cannot be made sense of: too short, descriptors without their end mark or running past
    // the header length, an unknown field type, no fields, a record length that is not the sum
    // of the field lengths, a header length past the end of the file.
    static DbfHeader read(const std::string& path);

    std::string path;
    std::uint64_t fileSize = 0;
    std::uint8_t version = 0;
    int updateYear = 0;  // full year
    int updateMonth = 0;
    int updateDay = 0;
    std::uint32_t recordCount = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    std::uint8_t languageDriver = 0;
    std::string driverName;  // level 7 only, e.g. "DBWINUS0"
    std::vector<RawField> fields;

    bool isLevel7() const;
    bool isVisualFoxPro() const;
    // The memo format this level uses, None when no field keeps its text in a memo file.
    MemoKind memoKind() const;
    // Whether field `f` holds a block number into the memo file.
    bool pointsIntoMemo(const RawField& f) const;
    // Records wholly inside the file after the header, whatever the header count says.
    std::uint32_t wholeRecordsPresent() const;
};

}  // namespace dbftool
