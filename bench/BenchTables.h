#pragma once

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

// Tables for the benchmarks, written byte by byte in the engine's formats so that making a
// 100,000-film table takes a second instead of 100,000 appends.
namespace bench {

using TempDir = testsupport::TempDir;

// Distinct names in Windows-1252, some with accents: name(i) differs from name(j) for every
// i != j below 1,000,000.
std::string name(int i);

// The film table of the benchmarks: `films` records of dBASE IV (0x8B, Windows-1252 driver)
// in the film table's own layout (numero, fita, TITULO, TITULO1, ORIGEM, DIRETOR, DURACAO, ANO,
// ESTILO, ESTUDIO, ATOR1..ATOR6) and a SINOPSE memo of about 500 bytes in a .DBT of 1024-byte
// blocks. ATORn of film f is name(actorOf(f, n)); its ESTILO is style(f); its numero and fita
// f % 99999 + 1. Returns the .DBF path; the .DBT stands beside it with the same base name.
std::string writeFilmTable(const std::string& dir, int films);
// writeFilmTable's 100,000 films in a folder of their own, written at the first call and
// kept for the run: the table the engine and tool benchmarks read.
struct FilmFiles {
    TempDir dir;
    std::string dbf = writeFilmTable(dir.path(), 100'000);
    std::string dbt = dir.file("Filme.DBT");
};
const FilmFiles& hundredThousandFilms();
int actorOf(int film, int slot);
std::string style(int film);
constexpr int kActorPool = 20'000;
// DIRETOR of film f is name(f % kDirectorPool + 100'000); ESTUDIO name(f % 800 + 200'000).
constexpr int kDirectorPool = 10'000;

// A list table (NOME C(35)) holding `names`, in that order.
std::string writeNameList(const std::string& dir, const std::string& fileName,
                          const std::vector<std::string>& names);

// The fifteen styles of the statistics, in their order: style(0) ... style(14).
std::vector<std::string> fifteenStyles();

// The whole catalogue folder the window opens: writeFilmTable's films, the actor, director and
// studio lists of `names` names each, the update stamp, the countries and the fifteen styles.
void writeWindowCatalogue(const std::string& dir, int films, int names);

// The catalogue of the window-level figures: `films` films and lists of 30,000 actors, 5,000
// directors and 1,000 studios, with the sample's background picture.
void writeMeasuredCatalogue(const std::string& dir, int films);

}  // namespace bench
