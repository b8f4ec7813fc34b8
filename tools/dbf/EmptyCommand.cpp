#include "platform/dbase/Table.h"
#include "tools/dbf/Commands.h"

namespace dbftool {

int emptyCommand(const Arguments& args, std::ostream& out) {
    dbase::RecNo count = 0;
    {
        // Opening first refuses a damaged file before anything is truncated; the view is
        // closed again before the file is emptied, as emptyFile requires.
        const auto table = dbase::Table::open(args.at(0));
        count = table->recordCount();
    }
    dbase::Table::emptyFile(args.at(0));
    out << "Tabela esvaziada: " << count << " registro(s) removido(s).\n";
    return 0;
}

}  // namespace dbftool
