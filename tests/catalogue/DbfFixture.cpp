/*
 * Translates the tests' short column and row descriptions into calls on TableBuilder, and uses
 * that to fill a temporary directory with the seven tables a catalogue reads.
 */
#include "tests/catalogue/DbfFixture.h"

#include "tests/support/TableBuilder.h"

namespace fixture {

void writeTable(const std::string& path, const std::vector<Column>& columns,
                const std::vector<std::vector<std::string>>& rows) {
    std::vector<testsupport::FieldSpec> fields;
    bool hasMemo = false;
    for (const Column& column : columns) {
        fields.push_back({column.name, column.type, column.length, column.decimals});
        hasMemo = hasMemo || column.type == 'M';
    }
    testsupport::TableBuilder table(hasMemo ? 0x83 : 0x03, 0, fields);
    // Each row is taken as a copy because the steps below may change it.
    for (std::vector<std::string> row : rows) {
        // The marker stands in the first value's place, so the row is cleared before its values
        // can be mistaken for column data.
        const bool deleted = !row.empty() && row[0] == "*deleted*";
        if (deleted) row.clear();
        // Both limits matter because a row may be shorter than the column list: the films give 8
        // values for 17 columns. Any text given for a memo column is dropped.
        for (size_t i = 0; i < row.size() && i < columns.size(); ++i)
            if (columns[i].type == 'M') row[i].clear();
        table.addRecord(row, deleted);
    }
    table.write(path);
}

// The order is part of the contract: rows are filled by position, and a test expects TITULO at
// index 2.
std::vector<Column> filmColumns() {
    return {{"NUMERO", 'N', 5},   {"FITA", 'N', 5},     {"TITULO", 'C', 40}, {"TITULO1", 'C', 40},
            {"DIRETOR", 'C', 30}, {"DURACAO", 'C', 5},  {"ANO", 'C', 4},     {"ATOR1", 'C', 30},
            {"ATOR2", 'C', 30},   {"ATOR3", 'C', 30},   {"ATOR4", 'C', 30},  {"ATOR5", 'C', 30},
            {"ATOR6", 'C', 30},   {"ESTUDIO", 'C', 30}, {"ORIGEM", 'C', 20}, {"ESTILO", 'C', 15},
            {"SINOPSE", 'M', 10}};
}

// The base class has made the directory before this body runs. The actors are deliberately out of
// order, and the two "Casablanca" films differ in TITULO1, so tests can tell sorting and searching
// apart from stored order.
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
    // The literal is split because a hex escape takes in every hex digit that follows, and the "d"
    // of "dia" is one.
    writeTable(file("Estilo.dbf"), {{"ESTILO", 'C', 15}},
               {{"Drama"},
                {"Com\xE9"
                 "dia"}});
}

}  // namespace fixture
