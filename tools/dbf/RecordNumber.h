#pragma once

#include <string>

#include "platform/dbase/Table.h"

namespace dbftool {

// A record number typed on the command line: decimal digits, from 1 to the table's header
// count (deleted records count, as in dBASE). Throws ToolError otherwise.
dbase::RecNo parseRecordNumber(const std::string& text, const dbase::Table& table);

}  // namespace dbftool
