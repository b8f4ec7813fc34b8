/*
 * Builds one record from the arguments after the table's path, starting from a blank one so
 * unassigned fields stay blank, and reports its number only after the flush.
 */
#include "platform/dbase/Table.h"
#include "tools/dbf/Commands.h"
#include "tools/dbf/FieldAssignments.h"

namespace dbftool {

int appendCommand(const Arguments& args, std::ostream& out) {
    const auto table = dbase::Table::open(args.at(0));
    const FieldAssignments assignments(*table, Arguments(args.begin() + 1, args.end()));
    dbase::Record record = table->blankRecord();
    assignments.applyTo(record);
    const dbase::RecNo recno = table->append(record);
    table->flush();
    out << "Registro " << recno << " acrescentado.\n";
    return 0;
}

}  // namespace dbftool
