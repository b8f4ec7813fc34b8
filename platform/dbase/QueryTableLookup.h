#pragma once

#include <string>

#include "platform/files/FolderView.h"

namespace dbase {

// Where the local SQL finds the file of a table named in a statement.
class QueryTableLookup {
public:
    // The path of `table`'s file in `dir` ("" is the working directory): the exact name, else
    // the name followed by ".dbf", else the file lookup's case-insensitive match of the first,
    // then of the second (files::findFile, regular files only). Throws DbfError "Tabela não
    // encontrada: NAME" when nothing fits. `disk` is the engine's Env.
    static std::string find(const std::string& dir, const std::string& table,
                            const files::FolderView& disk);
};

}  // namespace dbase
