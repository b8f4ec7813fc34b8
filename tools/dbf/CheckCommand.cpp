#include "tools/dbf/Commands.h"
#include "tools/dbf/DbfHeader.h"
#include "tools/dbf/TableCheck.h"

namespace dbftool {

// The header, read by the engine's layout (DbfHeader::read refuses one that makes no sense),
// then everything checkTable looks at.
int checkCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    const DbfHeader header = DbfHeader::read(args.at(0));
    const TableCheckResult check = checkTable(header);
    if (!check.faults.empty()) {
        for (const auto& fault : check.faults) err << fault << '\n';
        return 1;
    }
    out << "OK\n";
    for (const auto& note : check.notes) out << note << '\n';
    return 0;
}

}  // namespace dbftool
