/*
 * Marks one record as deleted under its record lock, first reading it to tell whether it already
 * was.
 */
#include "platform/dbase/Table.h"
#include "tools/dbf/Commands.h"
#include "tools/dbf/RecordNumber.h"

namespace dbftool {

int deleteCommand(const Arguments& args, std::ostream& out) {
    const auto table = dbase::Table::open(args.at(0));
    const dbase::RecNo recno = parseRecordNumber(args.at(1), *table);
    table->lockRecord(recno);
    // Read under the lock, so the answer still holds when the mark is made.
    if (table->read(recno).deleted) {
        table->unlockRecord(recno);
        out << "Registro " << recno << " já estava excluído.\n";
        return 0;
    }
    table->markDeleted(recno);
    table->unlockRecord(recno);
    table->flush();
    out << "Registro " << recno << " excluído.\n";
    return 0;
}

}  // namespace dbftool
