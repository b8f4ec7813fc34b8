#pragma once

#include <array>
#include <string_view>

// The catalogue's tables as the system knows them: which component reads which file or
// statement, with which data source and initial filter switch, and the names of the fields the
// system uses. The code takes these names from here; the panels' layout tables write the
// fields their controls are bound to as the designed forms name them (the same names, found
// without regard to case), and the tests write them as the files hold them.
//
// There are no keys and no referential integrity: a film holds copies of names, and changing or
// removing a name in a list does not touch any film. Titles need not be unique. Records keep
// the order in which they were stored; no index is used. The actor, director and studio lists
// are derived from the film table (the name-list rebuild empties and refills them); the country
// and style lists are only read. The update stamp table is read and written only through its
// first record. The program creates no table: a missing file is an error when its view opens.
namespace catalogue::tables {

// ---- files ----
inline constexpr std::string_view kFilmFile = "Filme.DBF";        // one record per film
inline constexpr std::string_view kActorFile = "Atores.DBF";      // one record per actor name
inline constexpr std::string_view kDirectorFile = "Diretor.DBF";  // one per director name
inline constexpr std::string_view kStudioFile = "Estudio.DBF";    // one per studio or distributor
inline constexpr std::string_view kStampFile = "Atua.dbf";        // first record: last rebuild
inline constexpr std::string_view kCountryFile = "Pais.DBF";      // one record per country name
// The style list ("Estilo", no extension) is reached only through its query.

// ---- the views ----
struct TableDefinition {
    std::string_view component;
    std::string_view dataSource;
    std::string_view file;
    bool filtered;  // the initial filter switch; the condition always starts empty
};

inline constexpr std::array<TableDefinition, 6> kTableViews{{
    {"Table1", "DataSource1", kActorFile, true},
    {"Table2", "DataSource2", kFilmFile, true},
    {"Table3", "DataSource3", kDirectorFile, true},
    {"Table4", "DataSource4", kStudioFile, true},
    {"Table5", "DataSource5", kStampFile, false},
    {"Table6", "DataSource10", kCountryFile, false},
}};

struct QueryDefinition {
    std::string_view component;
    std::string_view dataSource;
    std::string_view sql;
};

inline constexpr std::array<QueryDefinition, 4> kQueryViews{{
    {"Query1", "DataSource6", "Select * from atores order by nome"},
    {"Query2", "DataSource7", "Select * from Diretor order by nome"},
    {"Query3", "DataSource8", "Select * from Estilo as estilo"},
    {"Query4", "DataSource9", "Select * from Estudio order by nome"},
}};

// ---- fields, written as the system writes them (looked up without regard to case) ----
namespace field {
// The film table.
inline constexpr std::string_view numero = "numero";    // running number, read as a real number
inline constexpr std::string_view fita = "fita";        // second number, same as numero when new
inline constexpr std::string_view TITULO = "TITULO";    // title: list key, media file base name
inline constexpr std::string_view TITULO1 = "TITULO1";  // second title line
inline constexpr std::string_view DIRETOR = "DIRETOR";  // a copy of a director list NOME
inline constexpr std::string_view DURACAO = "DURACAO";  // running time in minutes, as text
inline constexpr std::string_view ANO = "ANO";          // year, as text
inline constexpr std::string_view ATOR1 = "ATOR1";      // ATOR1 ... ATOR6: copies of actor NOMEs
inline constexpr std::string_view ATOR2 = "ATOR2";
inline constexpr std::string_view ATOR3 = "ATOR3";
inline constexpr std::string_view ATOR4 = "ATOR4";
inline constexpr std::string_view ATOR5 = "ATOR5";
inline constexpr std::string_view ATOR6 = "ATOR6";
inline constexpr std::string_view ESTUDIO = "ESTUDIO";  // a copy of a studio list NOME
inline constexpr std::string_view ORIGEM = "ORIGEM";    // a copy of a country list PAIS
inline constexpr std::string_view ESTILO = "ESTILO";    // a copy of a style list ESTILO
inline constexpr std::string_view SINOPSE = "SINOPSE";  // synopsis (memo)

// The name lists, the update stamp and the country list.
inline constexpr std::string_view NOME = "NOME";  // actor, director and studio lists
inline constexpr std::string_view data = "data";  // update stamp table: text of the last rebuild
inline constexpr std::string_view PAIS = "PAIS";  // country list
// The style list's field is ESTILO, as in the film table.
}  // namespace field

inline constexpr std::array<std::string_view, 6> kActorFields{
    field::ATOR1, field::ATOR2, field::ATOR3, field::ATOR4, field::ATOR5, field::ATOR6};

}  // namespace catalogue::tables
