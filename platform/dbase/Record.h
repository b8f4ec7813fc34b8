#pragma once

#include <string>
#include <vector>

namespace dbase {

// One record's values, one per field in field order, each as text in Windows-1252:
//   C, M     the text without trailing pad blanks (M: the whole memo text, "" when none);
//   N, F     the number as stored, without pad blanks ("" when blank, which reads as 0);
//   D        "YYYYMMDD", or "" when blank;
//   L        "T" or "F", or "" when unknown;
//   I + O Y  the number in plain decimal text; @ and T as "YYYYMMDD HH:MM:SS";
//   B G      (binary memo kinds) "" (read-only as far as the views go).
// Writes take the same forms; the table converts the code page, pads, and formats numbers
// into the field's width, refusing (DbfError) what does not fit instead of storing '*'.
struct Record {
    std::vector<std::string> values;
    bool deleted = false;
};

}  // namespace dbase
