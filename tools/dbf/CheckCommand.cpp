#include "platform/dbase/Table.h"
#include "tools/dbf/Commands.h"
#include "tools/dbf/DbfHeader.h"
#include "tools/dbf/HeaderCheck.h"
#include "tools/dbf/ToolError.h"

namespace dbftool {

// 1. The header, read by the engine's layout: DbfHeader::read refuses one that makes no sense.
// 2. The count against the file length, the memo file and every memo pointer (HeaderCheck).
// 3. The engine opens the table and reads every counted record, deleted ones included, so
//    whatever it would refuse later (a code page, a number it cannot read) shows here.
int checkCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    return checkTable(args.at(0), dbase::Env::posix(), out, err);
}

int checkTable(const std::string& name, dbase::Env& env, std::ostream& out, std::ostream& err) {
    const DbfHeader header = DbfHeader::read(name, env);
    const HeaderCheck check(header, env);
    if (!check.faults().empty()) {
        for (const auto& fault : check.faults()) err << fault << '\n';
        return 1;
    }
    try {
        const auto table = dbase::Table::open(header.path, env);
        for (dbase::RecNo recno = 1; recno <= table->recordCount(); ++recno) table->read(recno);
    } catch (const dbase::DbfError& e) {
        err << e.what() << '\n';
        return 1;
    }
    out << "OK\n";
    for (const auto& note : check.notes()) out << note << '\n';
    return 0;
}

}  // namespace dbftool
