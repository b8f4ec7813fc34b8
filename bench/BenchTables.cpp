/*
 * Generates the benchmarks' tables from record indices alone, with no random source, so equal
 * arguments give equal field values. name, style and actorOf turn an index into text or into
 * another index; writeFilmTable combines them into film records, and writeCatalogue writes the
 * lists that go with those films. Films and lists agree because both call name with the same
 * offsets: actors from 0, directors from 100,000, studios from 200,000. A changed offset or pool
 * size must therefore be changed on both sides.
 */
#include "bench/BenchTables.h"

#include <cstdint>
#include <filesystem>
#include <iterator>

#include "tests/support/TableBuilder.h"

namespace bench {
namespace {

// The bytes are Windows-1252. A hex escape swallows every hex digit that follows it, so a literal
// is split where the next letter is one, as before the c of "colas"; the compiler joins the halves
// into a single entry.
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
    // Each value becomes a record of one field, so an empty list gives a table without records.
    testsupport::TableBuilder table(0x03, 0x57, {{field, 'C', width}});
    table.setLastUpdate(126, 1, 1);
    for (const auto& v : values) table.addRecord({v});
    const std::string path = dir + "/" + fileName;
    table.write(path);
    return path;
}

}  // namespace

// Reads i as mixed-radix digits: the first name changes fastest, then the last name, then a number
// that is left out while it is 0. With 20 first and 14 last names the pairs repeat every 280, so
// name(0) is "Ana Silva", name(280) "Ana Silva 1" and name(100'000) is Ana with the third last
// name and 357. i must not be negative, as it would index before the arrays.
std::string name(int i) {
    constexpr int first = std::size(kFirst);
    constexpr int last = std::size(kLast);
    std::string n = kFirst[i % first];
    n.append(" ").append(kLast[(i / first) % last]);
    const int rest = i / (first * last);
    if (rest > 0) n.append(" ").append(std::to_string(rest));
    return n;
}

// Takes the entry at film % 16, so film 15 gets "Outro" and film 16 starts over. fifteenStyles
// relies on that entry being the last.
std::string style(int film) {
    // The fifteen styles of the statistics, and one in sixteen films with a style outside them.
    static const char* const kStyles[] = {"A\xE7\xE3o",
                                          "Com\xE9"
                                          "dia",
                                          "Document\xE1rio",
                                          "Drama",
                                          "Esportes",
                                          "Fic\xE7\xE3o",
                                          "Guerra",
                                          "Infantil",
                                          "Musical",
                                          "Policial",
                                          "Romance",
                                          "S\xE9ries",
                                          "Suspense",
                                          "Terror",
                                          "Western",
                                          "Outro"};
    return kStyles[film % 16];
}

// slot runs from 0 to 5, ATOR1 being slot 0, so film * 6 + slot is a different number for each
// pair. The multiplication is done in 64 bits to keep the high part of the product. Film 0, slot 1
// gives 2654435761, shifted right by 7 is 20737779, and modulo 20,000 that is actor 17779.
int actorOf(int film, int slot) {
    // A fixed scatter over the pool, so each actor plays in a few films in several slots.
    const std::uint64_t h = (static_cast<std::uint64_t>(film) * 6 + slot) * 2654435761u;
    return static_cast<int>((h >> 7) % kActorPool);
}

std::string writeFilmTable(const std::string& dir, int films) {
    // The film table's own layout.
    testsupport::TableBuilder table(0x8B, 0x57,
                                    {{"numero", 'N', 5},
                                     {"fita", 'N', 5},
                                     {"TITULO", 'C', 40},
                                     {"TITULO1", 'C', 40},
                                     {"ORIGEM", 'C', 25},
                                     {"DIRETOR", 'C', 35},
                                     {"DURACAO", 'N', 3},
                                     {"ANO", 'N', 4},
                                     {"ESTILO", 'C', 15},
                                     {"ESTUDIO", 'C', 35},
                                     {"ATOR1", 'C', 35},
                                     {"ATOR2", 'C', 35},
                                     {"ATOR3", 'C', 35},
                                     {"ATOR4", 'C', 35},
                                     {"ATOR5", 'C', 35},
                                     {"ATOR6", 'C', 35},
                                     {"SINOPSE", 'M', 10}});
    table.setLastUpdate(126, 1, 1);
    table.setMemoBlockSize(1024);

    const std::string sentence =
        "Uma fam\xEDlia do interior atravessa o pa\xEDs em busca de um tesouro perdido, "
        "enfrentando tempestades, estradas sem fim e os pr\xF3prios segredos. ";
    // The sentence is repeated past 500 bytes and then cut, so the memo has the same length in
    // every record. One byte is one character here, so the cut cannot split a letter.
    std::string synopsis;
    while (synopsis.size() < 500) synopsis += sentence;
    synopsis.resize(500);
    for (int f = 0; f < films; ++f) {
        // Film index 99,998 gets 99999 and index 99,999 gets 1 again, so in larger tables numero
        // does not identify a single film.
        const std::string number = std::to_string(f % 99999 + 1);  // N(5,0) holds up to 99999
        // The values must follow the field order given to the table above: ten here, then six
        // actors, then the synopsis, for seventeen fields.
        std::vector<std::string> values{number,
                                        number,  // fita, the same number
                                        "Filme n\xFAmero " + std::to_string(f + 1),
                                        "Film number " + std::to_string(f + 1),
                                        "Brasil",
                                        name(f % kDirectorPool + 100'000),
                                        std::to_string(80 + f % 100),
                                        std::to_string(1930 + f % 90),
                                        style(f),
                                        name(f % 800 + 200'000)};
        for (int slot = 0; slot < 6; ++slot) values.push_back(name(actorOf(f, slot)));
        values.push_back(synopsis);
        table.addRecord(values);
    }
    const std::string path = dir + "/Filme.DBF";
    table.write(path, dir + "/Filme.DBT");
    return path;
}

const FilmFiles& hundredThousandFilms() {
    // Built once, at the first call. FilmFiles' members initialise in declaration order, so its
    // folder exists before writeFilmTable writes into it.
    static const FilmFiles files;
    return files;
}

std::string writeNameList(const std::string& dir, const std::string& fileName,
                          const std::vector<std::string>& names) {
    return writeTextList(dir, fileName, "NOME", 35, names);
}

std::vector<std::string> fifteenStyles() {
    std::vector<std::string> styles;
    // Stops at 15 to leave out "Outro", so one film in sixteen has a style that the list table
    // does not hold.
    for (int film = 0; film < 15; ++film) styles.push_back(style(film));
    return styles;
}

namespace {

// The counts set only the length of the lists; the films draw on their own fixed pools whatever is
// passed. A list shorter than its pool leaves some films with names missing from it, and a longer
// one holds names that no film uses.
void writeCatalogue(const std::string& dir, int films, int actorCount, int directorCount,
                    int studioCount) {
    writeFilmTable(dir, films);
    std::vector<std::string> actors, directors, studios;
    for (int i = 0; i < actorCount; ++i) actors.push_back(name(i));
    for (int i = 0; i < directorCount; ++i) directors.push_back(name(i + 100'000));
    for (int i = 0; i < studioCount; ++i) studios.push_back(name(i + 200'000));
    writeNameList(dir, "Atores.DBF", actors);
    writeNameList(dir, "Diretor.DBF", directors);
    writeNameList(dir, "Estudio.DBF", studios);
    writeTextList(dir, "Atua.dbf", "data", 60, {"01/01/2026 12:00:00"});
    writeTextList(dir, "Pais.DBF", "PAIS", 25,
                  {"Brasil", "Estados Unidos",
                   "Fran\xE7"
                   "a"});
    writeTextList(dir, "Estilo.DBF", "ESTILO", 15, fifteenStyles());
}

}  // namespace

void writeWindowCatalogue(const std::string& dir, int films, int names) {
    writeCatalogue(dir, films, names, names, names);
}

void writeMeasuredCatalogue(const std::string& dir, int films) {
    // Films use actors below 20,000, so the last 10,000 of this list stand in no film. The 5,000
    // directors are the first half of the 10,000 that films use, and the 1,000 studios include all
    // 800 in use.
    writeCatalogue(dir, films, 30'000, 5'000, 1'000);
    // The macro must be a string literal, as it is joined to the file name at compile time. A
    // missing picture makes copy_file throw.
    std::filesystem::copy_file(FILMOTECA_SAMPLE_DIR "/Tela1.jpg", dir + "/Tela1.jpg",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace bench
