#pragma once

#include <cstdint>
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

// The same order as row indices (the first row of the order first), leaving the rows as they
// are; and the rows put in such an order. REQUIRES: `order` is a permutation of the rows.
std::vector<std::uint32_t> sortOrder(const std::vector<Record>& rows, int field,
                                     const FieldInfo& info);
void applyOrder(std::vector<Record>& rows, const std::vector<std::uint32_t>& order);

}  // namespace dbase
