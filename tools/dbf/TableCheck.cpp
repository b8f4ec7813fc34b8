/*
 * Checks a table in two stages: the header and memo checks first, then a full read through the
 * engine.
 */
#include "tools/dbf/TableCheck.h"

#include "platform/dbase/Table.h"
#include "tools/dbf/HeaderCheck.h"

namespace dbftool {

TableCheckResult checkTable(const DbfHeader& header, dbase::Env& env) {
    const HeaderCheck check(header, env);
    TableCheckResult result{check.faults(), check.notes()};
    // The engine is tried only on a table with no faults so far.
    if (!result.faults.empty()) return result;
    try {
        const auto table = dbase::Table::open(header.path, env);
        for (dbase::RecNo recno = 1; recno <= table->recordCount(); ++recno) table->read(recno);
    } catch (const dbase::DbfError& e) {
        // The first record that fails ends the loop, so this stage adds one fault at most.
        result.faults.push_back(e.what());
    }
    return result;
}

}  // namespace dbftool
