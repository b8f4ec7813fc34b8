#include "tests/catalogue/DbfFixture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fixture {

namespace {

void put16(std::string& out, int value) {
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += char((value >> (8 * i)) & 0xFF);
}

std::string padded(const Column& column, const std::string& value) {
    std::string cut = value.substr(0, size_t(column.length));
    const std::string fill(size_t(column.length) - cut.size(), ' ');
    return column.type == 'N' ? fill + cut : cut + fill;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void writeTable(const std::string& path, const std::vector<Column>& columns,
                const std::vector<std::vector<std::string>>& rows) {
    bool hasMemo = false;
    int recordLength = 1;
    for (const Column& column : columns) {
        hasMemo = hasMemo || column.type == 'M';
        recordLength += column.length;
    }
    std::string bytes;
    bytes += char(hasMemo ? 0x83 : 0x03);
    bytes += char(126);  // 2026-12-21
    bytes += char(12);
    bytes += char(21);
    put32(bytes, std::uint32_t(rows.size()));
    put16(bytes, int(32 + 32 * columns.size() + 1));
    put16(bytes, recordLength);
    bytes.append(20, '\0');
    for (const Column& column : columns) {
        std::string descriptor = column.name;
        descriptor.resize(11, '\0');
        descriptor += column.type;
        descriptor.append(4, '\0');
        descriptor += char(column.length);
        descriptor += char(column.decimals);
        descriptor.append(14, '\0');
        bytes += descriptor;
    }
    bytes += '\x0D';
    for (const std::vector<std::string>& row : rows) {
        const bool deleted = !row.empty() && row[0] == "*deleted*";
        bytes += deleted ? '*' : ' ';
        for (size_t i = 0; i < columns.size(); ++i) {
            const bool hasValue = !deleted && i < row.size() && columns[i].type != 'M';
            bytes += padded(columns[i], hasValue ? row[i] : "");
        }
    }
    bytes += '\x1A';
    writeFile(path, bytes);
    if (hasMemo) {
        std::string memo;
        put32(memo, 1);  // next free block
        memo.resize(512, '\0');
        const std::filesystem::path dbt = std::filesystem::path(path).replace_extension(".dbt");
        writeFile(dbt.string(), memo);
    }
}



std::vector<Column> filmColumns() {
    return {{"NUMERO", 'N', 5},   {"FITA", 'N', 5},     {"TITULO", 'C', 40}, {"TITULO1", 'C', 40},
            {"DIRETOR", 'C', 30}, {"DURACAO", 'C', 5},  {"ANO", 'C', 4},     {"ATOR1", 'C', 30},
            {"ATOR2", 'C', 30},   {"ATOR3", 'C', 30},   {"ATOR4", 'C', 30},  {"ATOR5", 'C', 30},
            {"ATOR6", 'C', 30},   {"ESTUDIO", 'C', 30}, {"ORIGEM", 'C', 20}, {"ESTILO", 'C', 15},
            {"SINOPSE", 'M', 10}};
}

FixtureCatalogue::FixtureCatalogue() {
    const std::vector<Column> nome{{"NOME", 'C', 30}};
    writeTable(file("Filme.DBF"), filmColumns(),
               {{"1", "1", "Casablanca", "", "Curtiz", "102", "1942", "Ana"},
                {"2", "2", "Metropolis", "", "Lang", "153", "1927", "Zeca"},
                {"3", "3", "Casablanca", "refilmagem", "Curtiz", "99", "1990", "O'Neil"}});
    writeTable(file("Atores.DBF"), nome, {{"Zeca"}, {"Ana"}, {"O'Neil"}, {"ana"}});
    writeTable(file("Diretor.DBF"), nome, {{"Curtiz"}, {"Lang"}});
    writeTable(file("Estudio.DBF"), nome, {{"Warner"}, {"Ufa"}});
    writeTable(file("Atua.dbf"), {{"data", 'C', 40}}, {});
    writeTable(file("Pais.DBF"), {{"PAIS", 'C', 20}}, {{"Brasil"}, {"Alemanha"}});
    writeTable(file("Estilo.dbf"), {{"ESTILO", 'C', 15}},
               {{"Drama"},
                {"Com\xE9"
                 "dia"}});
}

}  // namespace fixture
