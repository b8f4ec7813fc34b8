#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbase/Record.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TempDir.h"

// Helpers shared by the engine's tests: scratch folders, whole-file reads and writes, the
// python peers, and table files built byte by byte (by the tests' one TableBuilder).
namespace dbtest {

using TempDir = testsupport::TempDir;

std::string readAll(const std::string& path);
void writeAll(const std::string& path, const std::string& bytes);
void copyFile(const std::string& from, const std::string& to);

// True when /usr/bin/python3 with the dbf and dbfread modules is there.
bool havePythonPeers();
// Runs `script` with /usr/bin/python3 (arguments after it) and returns its standard output;
// fails the current test (and returns "") when it exits with an error.
std::string runPython(const std::string& script, const std::vector<std::string>& args = {});

// Windows-1252 <-> UTF-8 for comparing with the peers, which speak Unicode.
std::string toUtf8(const std::string& windows1252);

// One field of a table built byte by byte.
using FieldSpec = testsupport::FieldSpec;

// A table file's bytes as a TableBuilder writes them (last updated 2024-01-15), from records
// given as the bytes after the deletion flag; `deleted` marks them '*'.
struct DbfImage {
    std::uint8_t version = 0x03;
    std::uint8_t driverId = 0;
    std::string driverName;  // level 7 only
    std::vector<FieldSpec> fields;
    std::vector<std::string> records;
    std::vector<bool> deleted;

    int recordLength() const;
    std::string bytes() const;
};

// A record's bytes from field texts, each padded with blanks (text left, numbers right).
using testsupport::recordBytes;

// A dBASE IV .DBT image: `blockSize`-byte blocks, the given memo texts from block 1 on, each
// FF FF 08 00 + length (counting those 8 bytes) + text. `blocks` receives each memo's block.
std::string dbt4Image(const std::vector<std::string>& memos, std::uint32_t blockSize,
                      std::vector<std::uint32_t>* blocks);

}  // namespace dbtest
