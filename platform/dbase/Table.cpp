#include "platform/dbase/Table.h"

#include <climits>
#include <cstdlib>

#include "platform/dbase/DbfMessages.h"
#include "platform/dbase/DbfTable.h"
#include "platform/dbase/FileLookup.h"

namespace dbase {

namespace {

struct FoundTable {
    std::string path;
    std::string canonical;
};

FoundTable find(const std::string& path) {
    const auto found = lookUpFile(path);
    if (!found) throw fileError(path, "arquivo não encontrado");
    char resolved[PATH_MAX];
    if (!::realpath(found->c_str(), resolved)) throw fileError(path, "arquivo não encontrado");
    return {*found, resolved};
}

}  // namespace

std::unique_ptr<Table> Table::open(const std::string& path) {
    const FoundTable table = find(path);
    return DbfTable::open(table.path, table.canonical);
}

void Table::emptyFile(const std::string& path) {
    const FoundTable table = find(path);
    // Opening checks the whole table first: only a table that opens cleanly is written.
    DbfTable::open(table.path, table.canonical)->empty();
}

}  // namespace dbase
