#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dbftool {

// One row of a CSV file and the line it starts on (from 1, counting the line breaks inside
// quoted fields, as an editor shows them).
struct CsvRow {
    int line = 0;
    std::vector<std::string> fields;
};

// Splits CSV text as RFC 4180 and the common readers have it: fields separated by commas;
// rows ended by CR LF, LF or a lone CR; a field in double quotes may hold commas, line breaks
// and doubled quotes. A UTF-8 byte order mark at the start is dropped and empty lines are
// skipped. A quote inside an unquoted field, text after a closing quote, or a quote never
// closed is refused with a ToolError naming the line and `name`.
std::vector<CsvRow> readCsv(std::string_view text, const std::string& name);

}  // namespace dbftool
