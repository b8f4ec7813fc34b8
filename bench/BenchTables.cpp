#include "bench/BenchTables.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bench {
namespace {

struct Field {
    const char* name;
    char type;
    int length;
};

void put16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Header and field descriptors of a dBASE IV table (levels III to 5 share this layout).
std::string header(std::uint8_t version, const std::vector<Field>& fields, std::uint32_t count) {
    const std::size_t headerLength = 32 + 32 * fields.size() + 1;
    int recordLength = 1;
    for (const auto& f : fields) recordLength += f.length;
    std::string h(headerLength, '\0');
    h[0] = static_cast<char>(version);
    h[1] = 126;  // 2026
    h[2] = 1;
    h[3] = 1;
    put32(h, 4, count);
    put16(h, 8, static_cast<std::uint16_t>(headerLength));
    put16(h, 10, static_cast<std::uint16_t>(recordLength));
    h[29] = 0x57;  // Windows-1252 driver
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string& d = h;
        const std::size_t at = 32 + 32 * i;
        for (int c = 0; fields[i].name[c] && c < 10; ++c) d[at + c] = fields[i].name[c];
        d[at + 11] = fields[i].type;
        d[at + 16] = static_cast<char>(fields[i].length);
    }
    h[headerLength - 1] = 0x0D;
    return h;
}

void padTo(std::string& record, const std::string& value, int length) {
    record.append(value.substr(0, length));
    record.append(length - std::min<int>(length, value.size()), ' ');
}

std::string rightAligned(long value, int length) {
    std::string digits = std::to_string(value);
    return std::string(length - digits.size(), ' ') + digits;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

const char* const kFirst[] = {"Ana",
                              "Bruno",
                              "Carla",
                              "Diego",
                              "Elisa",
                              "F\xE1tima",
                              "Gustavo",
                              "H\xE9lio",
                              "Iara",
                              "Jo\xE3o",
                              "Karina",
                              "Lu\xEDs",
                              "Marta",
                              "N\xED"
                              "colas",
                              "Ot\xE1vio",
                              "Paula",
                              "Quit\xE9ria",
                              "Rog\xE9rio",
                              "S\xF4nia",
                              "Tiago"};
const char* const kLast[] = {
    "Silva",    "Souza", "Ara\xFAjo", "Concei\xE7\xE3o", "Gon\xE7\x61lves", "Lima",    "Pereira",
    "Ferreira", "Alves", "Ribeiro",   "Carvalho",        "Gomes",           "Martins", "Rocha"};

// A table of one character field, without memo, holding `values` in that order.
std::string writeTextList(const std::string& dir, const std::string& fileName, const char* field,
                          int width, const std::vector<std::string>& values) {
    std::string dbf =
        header(0x03, {{field, 'C', width}}, static_cast<std::uint32_t>(values.size()));
    for (const auto& v : values) {
        dbf += ' ';
        padTo(dbf, v, width);
    }
    dbf += '\x1A';
    const std::string path = dir + "/" + fileName;
    writeFile(path, dbf);
    return path;
}

}  // namespace



std::string name(int i) {
    constexpr int first = std::size(kFirst);
    constexpr int last = std::size(kLast);
    std::string n = kFirst[i % first];
    n.append(" ").append(kLast[(i / first) % last]);
    const int rest = i / (first * last);
    if (rest > 0) n.append(" ").append(std::to_string(rest));
    return n;
}

std::string style(int film) {
    // The fifteen styles of the statistics, and one in sixteen films with a style outside them.
    static const char* const kStyles[] = {
        "A\xE7\xE3o",     "Com\xE9" "dia", "Document\xE1rio", "Drama",   "Esportes", "Fic\xE7\xE3o",
        "Guerra",         "Infantil",      "Musical",         "Policial", "Romance",  "S\xE9ries",
        "Suspense",       "Terror",        "Western",         "Outro"};
    return kStyles[film % 16];
}

int actorOf(int film, int slot) {
    // A fixed scatter over the pool, so each actor plays in a few films in several slots.
    const std::uint64_t h = (static_cast<std::uint64_t>(film) * 6 + slot) * 2654435761u;
    return static_cast<int>((h >> 7) % kActorPool);
}

std::string writeFilmTable(const std::string& dir, int films) {
    // The film table's own layout.
    const std::vector<Field> fields = {
        {"numero", 'N', 5},  {"fita", 'N', 5},    {"TITULO", 'C', 40}, {"TITULO1", 'C', 40},
        {"ORIGEM", 'C', 25}, {"DIRETOR", 'C', 35}, {"DURACAO", 'N', 3}, {"ANO", 'N', 4},
        {"ESTILO", 'C', 15}, {"ESTUDIO", 'C', 35}, {"ATOR1", 'C', 35},  {"ATOR2", 'C', 35},
        {"ATOR3", 'C', 35},  {"ATOR4", 'C', 35},  {"ATOR5", 'C', 35},  {"ATOR6", 'C', 35},
        {"SINOPSE", 'M', 10}};
    constexpr int kBlock = 1024;
    std::string dbf = header(0x8B, fields, static_cast<std::uint32_t>(films));
    std::string dbt(kBlock, '\0');
    put32(dbt, 0, static_cast<std::uint32_t>(films + 1));  // next free block
    for (int c = 0; c < 5; ++c) dbt[8 + c] = "Filme"[c];
    put16(dbt, 20, kBlock);

    const std::string synopsis =
        "Uma fam\xEDlia do interior atravessa o pa\xEDs em busca de um tesouro perdido, "
        "enfrentando tempestades, estradas sem fim e os pr\xF3prios segredos. ";
    for (int f = 0; f < films; ++f) {
        std::string record = " ";
        padTo(record, rightAligned(f % 99999 + 1, 5), 5);  // N(5,0) holds up to 99999
        padTo(record, rightAligned(f % 99999 + 1, 5), 5);  // fita, the same number
        padTo(record, "Filme n\xFAmero " + std::to_string(f + 1), 40);
        padTo(record, "Film number " + std::to_string(f + 1), 40);
        padTo(record, "Brasil", 25);
        padTo(record, name(f % kDirectorPool + 100'000), 35);
        padTo(record, rightAligned(80 + f % 100, 3), 3);
        padTo(record, rightAligned(1930 + f % 90, 4), 4);
        padTo(record, style(f), 15);
        padTo(record, name(f % 800 + 200'000), 35);
        for (int slot = 0; slot < 6; ++slot) padTo(record, name(actorOf(f, slot)), 35);
        padTo(record, rightAligned(f + 1, 10), 10);
        dbf += record;

        std::string memo = "\xFF\xFF\x08";
        memo += '\0';
        memo.append(4, '\0');
        while (memo.size() < 8 + 500) memo += synopsis;
        memo.resize(8 + 500);
        put32(memo, 4, static_cast<std::uint32_t>(memo.size()));
        memo.resize(kBlock, '\0');
        dbt += memo;
    }
    dbf += '\x1A';
    const std::string path = dir + "/Filme.DBF";
    writeFile(path, dbf);
    writeFile(dir + "/Filme.DBT", dbt);
    return path;
}

std::string writeNameList(const std::string& dir, const std::string& fileName,
                          const std::vector<std::string>& names) {
    return writeTextList(dir, fileName, "NOME", 35, names);
}

std::vector<std::string> fifteenStyles() {
    std::vector<std::string> styles;
    for (int film = 0; film < 15; ++film) styles.push_back(style(film));
    return styles;
}

void writeWindowCatalogue(const std::string& dir, int films, int names) {
    writeFilmTable(dir, films);
    std::vector<std::string> actors, directors, studios;
    for (int i = 0; i < names; ++i) {
        actors.push_back(name(i));
        directors.push_back(name(i + 100'000));
        studios.push_back(name(i + 200'000));
    }
    writeNameList(dir, "Atores.DBF", actors);
    writeNameList(dir, "Diretor.DBF", directors);
    writeNameList(dir, "Estudio.DBF", studios);
    writeTextList(dir, "Atua.dbf", "data", 60, {"01/01/2026 12:00:00"});
    writeTextList(dir, "Pais.DBF", "PAIS", 25, {"Brasil", "Estados Unidos", "Fran\xE7" "a"});
    writeTextList(dir, "Estilo.DBF", "ESTILO", 15, fifteenStyles());
}

}  // namespace bench
