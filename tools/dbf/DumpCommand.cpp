#include "platform/dbase/Table.h"
#include "platform/text/Windows1252.h"
#include "tools/dbf/Commands.h"
#include "tools/dbf/CsvWriter.h"

namespace dbftool {

int dumpCommand(const Arguments& args, std::ostream& out) {
    const auto table = dbase::Table::open(args.at(0));
    CsvWriter csv(out);
    std::vector<std::string> row;
    for (const auto& f : table->fields()) row.push_back(f.name);
    csv.writeRow(row);
    for (const dbase::RecNo recno : table->select(nullptr)) {
        const dbase::Record record = table->read(recno);
        row.clear();
        for (const auto& value : record.values) row.push_back(text::windows1252ToUtf8(value));
        csv.writeRow(row);
    }
    out.flush();
    return 0;
}

}  // namespace dbftool
