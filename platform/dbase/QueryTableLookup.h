#pragma once

#include <string>

namespace dbase {

// Where the local SQL finds the file of a table named in a statement.
class QueryTableLookup {
public:
    // The path of `table`'s file in `dir` ("" is the working directory), trying in order the
    // exact name, the name followed by ".dbf", then a match of either without regard to case
    // (ASCII letters only; the first in name order when several match). Only regular files
    // count. Throws DbfError "Tabela não encontrada: NAME" when nothing fits.
    static std::string find(const std::string& dir, const std::string& table);
};

}  // namespace dbase
