#pragma once

#include <string>
#include <vector>

#include "platform/dbase/Env.h"
#include "tools/dbf/DbfHeader.h"

namespace dbftool {

struct TableCheckResult {
    std::vector<std::string> faults;  // empty for a sound table
    std::vector<std::string> notes;
};

// What `check` reports of the table whose header is `header`, and what `pack` refuses on:
// 1. the count against the file length, the memo file and every memo pointer (HeaderCheck);
// 2. the engine opens the table and reads every counted record, deleted ones included, so
//    whatever it would refuse later (a code page, a number it cannot read) shows here.
// The memo file and the records are read through `env`.
TableCheckResult checkTable(const DbfHeader& header, dbase::Env& env = dbase::Env::posix());

}  // namespace dbftool
