#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dbase/ByteOrder.h"
#include "platform/dbase/DbfError.h"
#include "tools/dbf/Commands.h"
#include "tools/dbf/DbfHeader.h"
#include "tools/dbf/FileFault.h"
#include "tools/dbf/HeaderLock.h"

namespace dbftool {
namespace {

// FILE.bak, or FILE.bak1, FILE.bak2... when that exists: an earlier copy is never overwritten.
std::string createBackup(const std::string& path, int& backupFd) {
    for (int n = 0;; ++n) {
        std::string name = path + ".bak" + (n == 0 ? std::string() : std::to_string(n));
        backupFd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (backupFd >= 0) return name;
        if (errno != EEXIST)
            throw fileFault(
                name, "não foi possível criar a cópia (" + std::string(std::strerror(errno)) + ")");
    }
}

std::string copyTable(dbase::File& table, const std::string& path) {
    int out = -1;
    const std::string name = createBackup(path, out);
    char buffer[65536];
    std::uint64_t at = 0;
    for (;;) {
        std::size_t n = 0;
        try {
            n = table.readAt(at, buffer, sizeof buffer);
        } catch (const dbase::DbfError&) {
            ::close(out);
            throw fileFault(name, "erro ao copiar o original; nada foi alterado");
        }
        if (n > 0 && ::write(out, buffer, n) != static_cast<ssize_t>(n)) {
            ::close(out);
            throw fileFault(name, "erro ao copiar o original; nada foi alterado");
        }
        if (n == 0) break;
        at += n;
    }
    const bool synced = ::fsync(out) == 0;
    ::close(out);
    if (!synced) throw fileFault(name, "erro ao gravar a cópia; nada foi alterado");
    return name;
}

}  // namespace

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
    const std::string backup = copyTable(file, path);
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
