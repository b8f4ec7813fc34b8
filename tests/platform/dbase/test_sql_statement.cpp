// The local SQL's one statement shape: what it accepts and where it stops on anything else.

#include <gtest/gtest.h>

#include "platform/dbase/DbfError.h"
#include "platform/dbase/SqlStatement.h"

namespace dbase {
namespace {

// An alias of "" means that the statement has no "as", while a missing "order by" is nullopt.
struct Accepted {
    const char* sql;
    const char* table;
    const char* alias;
    std::optional<std::string> orderBy;
};

TEST(SqlStatement, AcceptsTheSelectShapeInAnyCase) {
    // Keywords match in any case, but names come back as written: "TITULO" stays in capitals.
    // Blanks, tabs and line ends may stand between words and around the statement, and none are
    // needed beside the '*', as in "select*from Pais".
    const Accepted cases[] = {
        {"Select * from atores order by nome", "atores", "", "nome"},
        {"Select * from Diretor order by nome", "Diretor", "", "nome"},
        {"Select * from Estilo as estilo", "Estilo", "estilo", std::nullopt},
        {"Select * from Estudio order by nome", "Estudio", "", "nome"},
        {"SELECT * FROM Filme AS f ORDER BY TITULO", "Filme", "f", "TITULO"},
        {"select*from Pais", "Pais", "", std::nullopt},
        {"  sElEcT\t*\r\nfrom  Atua  ", "Atua", "", std::nullopt},
        {"select * from T_2 as a order by numero", "T_2", "a", "numero"},
    };
    for (const auto& c : cases) {
        const SqlStatement s = SqlStatement::parse(c.sql);
        EXPECT_EQ(s.table, c.table) << c.sql;
        EXPECT_EQ(s.alias, c.alias) << c.sql;
        EXPECT_EQ(s.orderBy, c.orderBy) << c.sql;
    }
}

TEST(SqlStatement, RefusesAnythingElseNamingWhereItStops) {
    // Positions count from 1 and point at the start of the word that does not fit. When the text
    // ends too soon they point just past it: "select * from" has 13 characters, so the table name
    // is missed at 14. The list of what was expected shrinks as the statement goes on: after "as
    // a" a second "as" is no longer offered, and after the order field only the end is. A keyword
    // does not pass as a table name, so "from order" stops at 15, and an alias without "as" is
    // refused.
    const std::pair<const char*, const char*> cases[] = {
        {"", "posição 1: esperado 'select'"},
        {"update atores set nome = 'x'", "posição 1: esperado 'select'"},
        {"select nome from atores", "posição 8: esperado '*'"},
        {"select * atores", "posição 10: esperado 'from'"},
        {"select * from", "posição 14: esperado nome de tabela"},
        {"select * from 'atores'", "posição 15: esperado nome de tabela"},
        {"select * from order by nome", "posição 15: esperado nome de tabela"},
        {"select * from atores where nome = 'x'",
         "posição 22: esperado 'as', 'order by' ou o fim do comando"},
        {"select * from atores, filme",
         "posição 21: esperado 'as', 'order by' ou o fim do comando"},
        {"select * from atores as", "posição 24: esperado nome de apelido"},
        {"select * from atores a", "posição 22: esperado 'as', 'order by' ou o fim do comando"},
        {"select * from atores as a where x",
         "posição 27: esperado 'order by' ou o fim do comando"},
        {"select * from atores order nome", "posição 28: esperado 'by'"},
        {"select * from atores order by", "posição 30: esperado nome de campo"},
        {"select * from atores order by nome desc", "posição 36: esperado o fim do comando"},
        {"select * from atores order by nome, ator", "posição 35: esperado o fim do comando"},
        {"select * from atores;", "posição 21: esperado 'as', 'order by' ou o fim do comando"},
    };
    for (const auto& [sql, where] : cases) {
        try {
            SqlStatement::parse(sql);
            // Reached only when parse returns; the failure is recorded and the loop goes on with
            // the next statement.
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const DbfError& e) {
            // The cases hold only the end of the message, so the common beginning is put in front
            // and the whole text is compared.
            EXPECT_EQ(e.what(), std::string("Erro de sintaxe no comando SQL na ") + where) << sql;
        }
    }
}

}  // namespace
}  // namespace dbase
