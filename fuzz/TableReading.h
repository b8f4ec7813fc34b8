#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbase/Condition.h"
#include "platform/dbase/Table.h"

// What fuzz_table_read and fuzz_table_write do to a table that opened: read it every way the
// program does.
namespace fuzz {

// Every record whole, then every field of it on its own (memos included), then a selection
// by the first field's value (through the field's value index) and one that scans.
inline std::vector<dbase::Record> readEverything(dbase::Table& table) {
    std::vector<dbase::Record> records;
    const int fieldCount = static_cast<int>(table.fields().size());
    for (dbase::RecNo recno = 1; recno <= table.recordCount(); ++recno) {
        records.push_back(table.read(recno));
        for (int field = 0; field < fieldCount; ++field) {
            if (table.readField(recno, field) != records.back().values[field]) std::abort();
        }
    }
    const std::vector<dbase::RecNo> live = table.select(nullptr);
    if (!live.empty() && fieldCount > 0) {
        // The first live record's first value: both selections must find that record.
        const std::string& name = table.fields()[0].name;
        const bool spellable = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        });
        std::string quoted;
        for (char c : records[live.front() - 1].values[0]) {
            quoted += c;
            if (c == '\'') quoted += c;
        }
        std::shared_ptr<const dbase::Condition> equality, scan;
        // A name the condition grammar cannot spell (blanks, other marks) is left out.
        if (spellable) {
            try {
                equality = dbase::Condition::parse(name + " = '" + quoted + "'");
                scan = dbase::Condition::parse(name + " = 'x' or " + name + " = '" + quoted + "'");
            } catch (const dbase::DbfError&) {
                // A keyword as the name.
            }
        }
        if (equality) {
            const auto found = table.select(equality.get());
            const auto scanned = table.select(scan.get());
            if (found.empty() || found.front() != live.front()) std::abort();
            if (scanned.empty() || scanned.front() != live.front()) std::abort();
        }
    }
    return records;
}

}  // namespace fuzz
