#include "platform/dbase/Table.h"

#include "platform/dbase/DbfTable.h"

namespace dbase {

std::unique_ptr<Table> Table::open(const std::string& path) { return DbfTable::open(path); }

void Table::emptyFile(const std::string& path) {
    // Opening checks the whole table first: only a table that opens cleanly is written.
    DbfTable::open(path)->empty();
}

}  // namespace dbase
