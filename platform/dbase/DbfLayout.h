#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbase/Date.h"
#include "platform/dbase/FieldInfo.h"

namespace dbase {

class File;

// The family a version byte belongs to: it decides the descriptor size, the memo file and how
// binary fields and memo pointers are stored.
enum class Level { Dbase3, Dbase4, Dbase7, FoxPro, VisualFoxPro };

enum class MemoKind { None, Dbt3, Dbt4, Fpt };

// A table file's header as read: everything needed to find and decode its records.
// Only parse() makes one, and only from a header that adds up.
struct DbfLayout {
    std::uint8_t version = 0;
    Level level = Level::Dbase3;
    std::uint32_t headerCount = 0;  // the header's record count, as stored
    std::uint32_t headerLength = 0;
    std::uint32_t recordLength = 0;
    Date lastUpdate;  // bytes 1-3, the year counted from 1900
    std::uint8_t driverId = 0;
    std::string driverName;  // level 7 only ("DBWINUS0"); empty elsewhere
    int codePage = 1252;
    std::vector<FieldInfo> fields;
    std::vector<std::uint32_t> offsets;  // each field's place in the record (flag byte is 0)
    std::vector<char> memoFields;        // per field: is it a memo field
    MemoKind memoKind = MemoKind::None;  // the memo file the fields need, if any

    // The memo pointer form: 4-byte binary (Visual FoxPro) or 10 ASCII digits.
    bool binaryMemoPointers() const { return level == Level::VisualFoxPro; }
    bool hasMemoFields() const;
    // Whether the field's bytes are a memo block number (M, G, P, and B outside Visual FoxPro).
    bool isMemoField(int field) const { return memoFields[static_cast<std::size_t>(field)] != 0; }
    // The whole records present in a file of `fileSize` bytes, at most the header count: the
    // records a reader takes.
    std::uint32_t recordsPresent(std::uint64_t fileSize) const;
    // The whole records after the header in a file of `fileSize` bytes, whatever the header
    // count says (what check and repair compare it with).
    std::uint32_t wholeRecords(std::uint64_t fileSize) const;

    // Reads and checks the header and field descriptors of `file`. Throws DbfError naming the
    // file and the fault: too short, unknown version, header or record length that does not
    // fit the fields or the file, a field of an unknown type or impossible width.
    static DbfLayout parse(File& file);
};

}  // namespace dbase
