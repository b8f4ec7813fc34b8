// The system's four statements on a small catalogue, the file lookup by table name, and the
// statements the local SQL refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbase/DbfError.h"
#include "platform/dbase/Query.h"
#include "platform/dbase/QueryTableLookup.h"
#include "tests/platform/dbase/test_sql_fixture.h"

namespace dbase {
namespace {

using testing::Row;
using testing::ScratchDir;

// Column `field` of every row of the result.
std::vector<std::string> column(const ResultSet& result, int field) {
    std::vector<std::string> out;
    // The bounds-checked at() makes a row with too few values throw instead of reading past its
    // end.
    for (const auto& row : result.rows) out.push_back(row.values.at(field));
    return out;
}

// Each test gets its own folder with the four tables written afresh. The file names vary in case
// and extension case on purpose: the statements say "atores" or "Estilo" while the disk holds
// "Atores.DBF" and "estilo.dbf", so every query also goes through the lookup that ignores case.
class CatalogueQueries : public ::testing::Test {
protected:
    // SEQ numbers the records as stored, which is what tells the two equal "Ana" rows (4 and 7)
    // apart after sorting. "Aaron" is marked deleted and would come first if it were not skipped.
    // Literals such as "\xC9" "dson" are split because a hex escape takes in every hex digit after
    // it, and "d" is one.
    void SetUp() override {
        // Windows-1252: \xC1 Á, \xC9 É, \xE9 é, \xE2 â, \xE7 ç, \xE3 ã.
        testing::writeCharTable(
            m_dir.file("Atores.DBF"), {{"NOME", 35}, {"SEQ", 3}},
            {Row{{"Z\xE9", "1"}}, Row{{"\xC1lvaro", "2"}}, Row{{"Alberto", "3"}}, Row{{"Ana", "4"}},
             Row{{"ana", "5"}}, Row{{"Aaron", "6"}, true}, Row{{"Ana", "7"}},
             Row{{"\xC9"
                  "dson",
                  "8"}},
             Row{{"Bruno", "9"}}});
        // As a raw byte, \xC9 is greater than any plain letter, so sorting by bytes would put
        // "Érico" last. The expected place between "Eduardo" and "Glauber" is reached only by
        // collating.
        testing::writeNameList(m_dir.file("Diretor.DBF"),
                               {"Walter Salles", "Glauber Rocha", "\xC9rico", "Eduardo Coutinho"});
        // The deleted "Terror" stands between live rows, so a result in stored order has to step
        // over it and not merely stop early.
        testing::writeCharTable(m_dir.file("estilo.dbf"), {{"ESTILO", 20}},
                                {Row{{"Drama"}}, Row{{"Terror"}, true},
                                 Row{{"Com\xE9"
                                      "dia"}},
                                 Row{{"A\xE7\xE3o"}}, Row{{"Aventura"}}});
        testing::writeNameList(m_dir.file("Estudio.DBF"),
                               {"Vera Cruz", "atl\xE2ntida", "Embrafilme", "Atl\xE2ntida"});
    }

    ScratchDir m_dir;
};

TEST_F(CatalogueQueries, TheFourStatementsDeliverTheirRowsInTheirOrder) {
    const ResultSet actors = runQuery(m_dir.path(), "Select * from atores order by nome");
    ASSERT_EQ(actors.fields.size(), 2u);
    EXPECT_EQ(actors.fields[0].name, "NOME");
    // Accents next to their plain letters, lower case first, equal names in stored order,
    // deleted records left out.
    EXPECT_EQ(column(actors, 0),
              (std::vector<std::string>{"Alberto", "\xC1lvaro", "ana", "Ana", "Ana", "Bruno",
                                        "\xC9"
                                        "dson",
                                        "Z\xE9"}));
    // "ana" (5) comes before "Ana" (4) although it is stored later, so case decides before stored
    // order does. The two "Ana" rows are fully equal and keep their order, 4 then 7. A sort that
    // is not stable could swap them without the name column showing it.
    EXPECT_EQ(column(actors, 1),
              (std::vector<std::string>{"3", "2", "5", "4", "7", "9", "8", "1"}));

    EXPECT_EQ(column(runQuery(m_dir.path(), "Select * from Diretor order by nome"), 0),
              (std::vector<std::string>{"Eduardo Coutinho", "\xC9rico", "Glauber Rocha",
                                        "Walter Salles"}));

    // Without "order by" the rows come as stored. Sorting would put "Ação" first, so "Drama" at
    // the front shows that no order was applied.
    const ResultSet styles = runQuery(m_dir.path(), "Select * from Estilo as estilo");
    EXPECT_EQ(styles.fields.at(0).name, "ESTILO");
    EXPECT_EQ(column(styles, 0), (std::vector<std::string>{"Drama",
                                                           "Com\xE9"
                                                           "dia",
                                                           "A\xE7\xE3o", "Aventura"}));

    EXPECT_EQ(
        column(runQuery(m_dir.path(), "Select * from Estudio order by nome"), 0),
        (std::vector<std::string>{"atl\xE2ntida", "Atl\xE2ntida", "Embrafilme", "Vera Cruz"}));
}

TEST_F(CatalogueQueries, OrderFieldIsFoundWithoutRegardToCase) {
    // "Vera Cruz" is the first record stored, so finding "atlântida" in front proves that the
    // field was found and the sort took place.
    EXPECT_EQ(column(runQuery(m_dir.path(), "SELECT * FROM ESTUDIO ORDER BY NoMe"), 0).front(),
              "atl\xE2ntida");
}

TEST_F(CatalogueQueries, RefusalsSayWhatIsWrong) {
    // Positions count characters from 1: "select " takes seven, so "nome" starts at 8. The table
    // and field names in the messages keep the spelling of the statement.
    const std::pair<const char*, const char*> cases[] = {
        {"select * from Paises", "Tabela não encontrada: Paises"},
        {"select * from atores order by idade", "Campo de ordenação não encontrado: idade"},
        {"select nome from atores", "Erro de sintaxe no comando SQL na posição 8: esperado '*'"},
        {"select * from atores where nome = 'Ana'",
         "Erro de sintaxe no comando SQL na posição 22: esperado 'as', 'order by' ou o fim do "
         "comando"},
        {"delete from atores", "Erro de sintaxe no comando SQL na posição 1: esperado 'select'"},
    };
    for (const auto& [sql, message] : cases) {
        try {
            runQuery(m_dir.path(), sql);
            // This failure is not fatal, so the remaining statements still run.
            ADD_FAILURE() << "ran: " << sql;
        } catch (const DbfError& e) {
            EXPECT_EQ(std::string(e.what()), message) << sql;
        }
    }
}

TEST(QueryTableLookup, TriesExactNameThenExtensionThenAnyCase) {
    struct Case {
        std::vector<std::string> files;
        const char* table;
        const char* expected;  // file name chosen, or nullptr when none fits
    };
    // An exact name wins over the exact name with an extension, and both win over names in another
    // case. With "ESTILO" and "Estilo.dbf" the second is chosen, because only its case agrees;
    // with "ESTILO" and "estilo.dbf" neither agrees, and the name without extension goes first.
    // "Estilos.dbf" and "Estilo.dbt" show that neither a longer name nor another extension will
    // do.
    const Case cases[] = {
        {{"Atores.DBF"}, "atores", "Atores.DBF"},
        {{"Atores.DBF"}, "Atores.DBF", "Atores.DBF"},
        {{"Estilo.DBF"}, "Estilo", "Estilo.DBF"},
        {{"estilo.dbf"}, "Estilo", "estilo.dbf"},
        {{"Estilo.dbf", "estilo.DBF"}, "Estilo", "Estilo.dbf"},
        {{"Estilo", "Estilo.dbf"}, "Estilo", "Estilo"},
        {{"ESTILO", "Estilo.dbf"}, "Estilo", "Estilo.dbf"},
        {{"ESTILO", "estilo.dbf"}, "Estilo", "ESTILO"},
        {{"Estilos.dbf", "Estilo.dbt"}, "Estilo", nullptr},
        {{}, "Estilo", nullptr},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps the files of one from answering the next. Some cases
        // hold names that differ only in case, so the test needs a file system that tells them
        // apart.
        ScratchDir dir;
        for (const auto& f : c.files) testing::writeNameList(dir.file(f), {});
        std::filesystem::create_directory(dir.file("estilo"));  // folders never count
        if (c.expected) {
            EXPECT_EQ(QueryTableLookup::find(dir.path(), c.table, Env::posix()), dir.file(c.expected))
                << c.table << " among " << ::testing::PrintToString(c.files);
        } else {
            EXPECT_THROW(QueryTableLookup::find(dir.path(), c.table, Env::posix()), DbfError) << c.table;
        }
    }
}

}  // namespace
}  // namespace dbase
