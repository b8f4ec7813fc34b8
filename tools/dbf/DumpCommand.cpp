#include "platform/dbase/Table.h"
#include "tools/dbf/Commands.h"
#include "tools/dbf/CsvWriter.h"
#include "tools/dbf/ToolError.h"

namespace dbftool {

int dumpCommand(const Arguments& args, std::ostream& out) {
    const auto table = dbase::Table::open(args.at(0));
    CsvWriter csv(out);
    std::vector<std::string> names;
    for (const auto& f : table->fields()) names.push_back(f.name);
    csv.writeWindows1252Row(names);
    for (const dbase::RecNo recno : table->select(nullptr))
        csv.writeWindows1252Row(table->read(recno).values);
    csv.flush();
    if (!out) throw ToolError("Erro ao escrever o CSV na saída");
    return 0;
}

}  // namespace dbftool
