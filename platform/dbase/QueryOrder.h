#pragma once

#include <vector>

#include "platform/dbase/FieldInfo.h"
#include "platform/dbase/Record.h"

namespace dbase {

// Sorts the rows of a query result ascending by one field, keeping rows with equal values in
// the order they came (stored order).
//
// Text fields (C, M) sort by the pt_BR collation; numeric fields by their value, blanks first;
// the others (dates as YYYYMMDD, logicals) by their bytes.
void sortRowsBy(std::vector<Record>& rows, int field, const FieldInfo& info);

}  // namespace dbase
