#include "platform/dbase/Table.h"

#include "platform/dbase/DbfTable.h"

namespace dbase {

std::unique_ptr<Table> Table::open(const std::string& path, Env& env) {
    return DbfTable::open(path, env);
}

void Table::emptyFile(const std::string& path, Env& env) {
    // Opening checks the whole table first: only a table that opens cleanly is written.
    DbfTable::open(path, env)->empty();
}

bool Table::isOpen(const std::string& path, Env& env) { return env.tables().isOpen(path); }

}  // namespace dbase
