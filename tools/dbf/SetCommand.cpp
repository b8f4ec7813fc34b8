#include "platform/dbase/Table.h"
#include "tools/dbf/Commands.h"
#include "tools/dbf/FieldAssignments.h"
#include "tools/dbf/RecordNumber.h"

namespace dbftool {

// Every value is checked before the record is locked; the record is read under its lock so
// fields not named keep what another process may just have stored.
int setCommand(const Arguments& args, std::ostream& out) {
    const auto table = dbase::Table::open(args.at(0));
    const dbase::RecNo recno = parseRecordNumber(args.at(1), *table);
    const FieldAssignments assignments(*table, Arguments(args.begin() + 2, args.end()));
    table->lockRecord(recno);
    dbase::Record record = table->read(recno);
    assignments.applyTo(record);
    table->rewrite(recno, record);
    table->unlockRecord(recno);
    table->flush();
    out << "Registro " << recno << " alterado.\n";
    return 0;
}

}  // namespace dbftool
