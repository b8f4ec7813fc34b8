#pragma once

// Small dBASE tables for the condition and query tests, written by the tests' TableBuilder so
// that they do not depend on the engine's own writing to exist.

#include <string>
#include <vector>

#include "tests/support/TableBuilder.h"
#include "tests/support/TempDir.h"

namespace dbase::testing {

// A temporary folder removed with its contents at the end of the test.
using ScratchDir = testsupport::TempDir;

struct CharField {
    std::string name;
    int length;
};

struct Row {
    std::vector<std::string> values;  // Windows-1252, one per field
    bool deleted = false;
};

// Writes a dBASE IV table without memo (version 0x03, Windows-1252 driver) of character fields.
inline void writeCharTable(const std::string& path, const std::vector<CharField>& fields,
                           const std::vector<Row>& rows) {
    std::vector<testsupport::FieldSpec> specs;
    for (const auto& f : fields) specs.push_back({f.name, 'C', f.length});
    testsupport::TableBuilder table(0x03, 0x57, specs);
    table.setLastUpdate(126, 1, 1);
    for (const auto& row : rows) table.addRecord(row.values, row.deleted);
    table.write(path);
}

// A one-field list table (NOME), as the actor, director and studio lists are.
inline void writeNameList(const std::string& path, const std::vector<std::string>& names,
                          int width = 35) {
    std::vector<Row> rows;
    for (const auto& n : names) rows.push_back({{n}});
    writeCharTable(path, {{"NOME", width}}, rows);
}

}  // namespace dbase::testing
