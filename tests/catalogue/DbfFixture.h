#pragma once

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

// Small dBASE III tables for the views' tests, written byte by byte by the tests' TableBuilder so
// that the fixture does not depend on the engine under test.
namespace fixture {

struct Column {
    std::string name;
    char type;  // 'C' or 'N' (values as the record holds them), 'M' (always blank)
    int length;
    int decimals = 0;
};

// Writes `path` (version 0x03, or 0x83 with an empty .dbt beside it when a column is a memo)
// holding `rows`, each a value per column; C values are padded, N values right-aligned.
// Rows whose first value is "*deleted*" are written as deleted records (the rest blank).
void writeTable(const std::string& path, const std::vector<Column>& columns,
                const std::vector<std::vector<std::string>>& rows);

// A fresh temporary directory, removed with the object.
using TempDir = testsupport::TempDir;

// The film table's columns as the tests use them.
std::vector<Column> filmColumns();

// A catalogue directory with all seven tables:
//   Filme.DBF   three films (numero 1..3): "Casablanca", "Metropolis", "Casablanca"
//   Atores.DBF  "Zeca", "Ana", "O'Neil", "ana"        (NOME C 30)
//   Diretor.DBF "Curtiz", "Lang"                       Estudio.DBF "Warner", "Ufa"
//   Atua.dbf    no record (data C 40)                  Pais.DBF   "Brasil", "Alemanha"
//   Estilo      "Drama", "Comédia" (file "Estilo.dbf")
class FixtureCatalogue : public TempDir {
public:
    FixtureCatalogue();
};

}  // namespace fixture
