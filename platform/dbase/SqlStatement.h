#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dbase {

// The one statement shape of the local SQL:
//
//   select * from TABLE [as ALIAS] [order by FIELD]
//
// Keywords in any case; names are letters, digits and '_'; blanks, tabs and line breaks between
// tokens. The keywords are reserved (a table called "order" cannot be named).
struct SqlStatement {
    std::string table;
    std::string alias;                   // "" when there is none
    std::optional<std::string> orderBy;  // the field name as written

    // Throws DbfError "Erro de sintaxe no comando SQL na posição N: ..." naming the character
    // (counted from 1) where the text stops being this shape.
    static SqlStatement parse(std::string_view sql);
};

}  // namespace dbase
