#pragma once

// Small dBASE tables written byte by byte for the condition and query tests, so that they do not
// depend on the engine's own writing to exist.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace dbase::testing {

// A temporary folder removed with its contents at the end of the test.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = std::filesystem::temp_directory_path() / "filmoteca-sql-XXXXXX";
        m_path = mkdtemp(pattern.data());
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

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
    const std::size_t headerLength = 32 + 32 * fields.size() + 1;
    std::size_t recordLength = 1;
    for (const auto& f : fields) recordLength += f.length;

    std::string bytes(headerLength, '\0');
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bytes[0] = 0x03;
    bytes[1] = 126;
    bytes[2] = 1;
    bytes[3] = 1;
    put(4, static_cast<std::uint32_t>(rows.size()), 4);
    put(8, static_cast<std::uint32_t>(headerLength), 2);
    put(10, static_cast<std::uint32_t>(recordLength), 2);
    bytes[29] = 0x57;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t at = 32 + 32 * i;
        fields[i].name.copy(&bytes[at], std::min<std::size_t>(fields[i].name.size(), 10));
        bytes[at + 11] = 'C';
        bytes[at + 16] = static_cast<char>(fields[i].length);
    }
    bytes[headerLength - 1] = 0x0D;
    for (const auto& row : rows) {
        bytes += row.deleted ? '*' : ' ';
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string v = row.values.at(i).substr(0, fields[i].length);
            v.resize(fields[i].length, ' ');
            bytes += v;
        }
    }
    bytes += '\x1A';
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A one-field list table (NOME), as the actor, director and studio lists are.
inline void writeNameList(const std::string& path, const std::vector<std::string>& names,
                          int width = 35) {
    std::vector<Row> rows;
    for (const auto& n : names) rows.push_back({{n}});
    writeCharTable(path, {{"NOME", width}}, rows);
}

}  // namespace dbase::testing
