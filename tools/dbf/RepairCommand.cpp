#include "platform/dbase/ByteOrder.h"
#include "platform/dbase/DbfError.h"
#include "tools/dbf/Backup.h"
#include "tools/dbf/Commands.h"
#include "tools/dbf/DbfHeader.h"
#include "tools/dbf/FileFault.h"
#include "tools/dbf/HeaderLock.h"

namespace dbftool {

// 1. Under the header lock, read the header through the locked file (a layout that makes no
//    sense is not a count to mend) and compare its count with the whole records it holds.
// 2. Copy the file beside itself, then write the new count.
int repairCommand(const Arguments& args, std::ostream& out) {
    const std::string path = DbfHeader::read(args.at(0)).path;
    const HeaderLock lock(path);
    dbase::File& file = lock.file();
    const DbfHeader header = DbfHeader::read(file, path);
    const std::uint32_t counted = header.layout.headerCount;
    const std::uint32_t present = header.wholeRecordsPresent();
    if (present == UINT32_MAX) throw fileFault(path, "grande demais para uma tabela dBASE");
    if (counted == present) {
        out << "Nada a consertar: o cabeçalho conta " << counted << " registros e o arquivo tem "
            << present << " inteiros.\n";
        return 0;
    }
    const std::string backup = backUp(file, path);
    unsigned char count[4];
    dbase::byteOrder::putLe32(count, present);
    try {
        file.writeAt(4, count, 4);
        file.sync();
    } catch (const dbase::DbfError&) {
        throw fileFault(path, "erro ao gravar a contagem de registros");
    }
    out << "Contagem de registros de \"" << path << "\" corrigida de " << counted << " para "
        << present << ". Cópia do original: " << backup << "\n";
    return 0;
}

}  // namespace dbftool
