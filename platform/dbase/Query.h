#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/Env.h"
#include "platform/dbase/FieldInfo.h"
#include "platform/dbase/Record.h"

namespace dbase {

// The result of a local SQL statement: a read-only snapshot taken when it ran.
struct ResultSet {
    std::vector<FieldInfo> fields;
    std::vector<Record> rows;
};

// Runs `select * from TABLE [as ALIAS] [order by FIELD]` (keywords in any case) against the
// tables in `dir`. TABLE is found as the exact name, then the name with ".dbf", then a
// case-insensitive match of either. "order by" sorts ascending with the pt_BR collator, ties
// in stored order. Anything else is refused with a DbfError naming where it stops. The table is
// found and read through `env`.
ResultSet runQuery(const std::string& dir, std::string_view sql, Env& env = Env::posix());

}  // namespace dbase
