#pragma once

#include <string>
#include <vector>

#include "tests/support/TableBuilder.h"

// The small table fuzz_condition selects from and runs its statements against, and the
// seeds' conditions and statements, which name its fields.
namespace fuzz {

inline const std::vector<testsupport::FieldSpec> kConditionFields = {
    {"TITULO", 'C', 20}, {"ESTILO", 'C', 10}, {"ANO", 'N', 4}, {"SINOPSE", 'M', 10}};

// "filmes.dbf" (dBASE IV with a memo file) in `folder`.
inline void writeConditionTable(const std::string& folder) {
    testsupport::TableBuilder builder(0x8B, 0x57, kConditionFields);
    builder.addRecord({"Ran", "Drama", "1985", "Lear no Japão"});
    builder.addRecord({"Ikiru", "Drama", "1952", ""});
    builder.addRecord({"O'Brien", "Comédia", "1999", "um memo"}, true);
    builder.addRecord({"ran", "Ação", "", "Ran"});
    builder.write(folder + "/filmes.dbf", folder + "/filmes.dbt");
}

inline const std::vector<std::string> kConditionSeeds = {
    "TITULO = 'Ran'",
    "titulo='Ran' and ESTILO = 'Drama'",
    "(TITULO = 'Ran' or TITULO = 'Ikiru') and (ANO = '1985' or SINOPSE = '')",
    "TITULO = 'O''Brien'",
    "((((ESTILO = 'Drama'))))",
    "SINOPSE = 'Lear no Japão' OR ano = ''",
    "select * from filmes",
    "SELECT * FROM filmes AS f ORDER BY titulo",
    "select * from FILMES.DBF order by ANO",
    "select\t*\nfrom filmes as x",
};

}  // namespace fuzz
