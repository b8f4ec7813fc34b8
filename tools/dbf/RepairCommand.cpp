#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tools/dbf/Commands.h"
#include "tools/dbf/DbfHeader.h"
#include "tools/dbf/FileFault.h"
#include "tools/dbf/HeaderLock.h"

namespace dbftool {
namespace {

// Everything below reads and writes through the locked descriptor only: closing any other
// descriptor of the table in this process would drop the fcntl lock.

std::uint32_t countAt(int fd, const std::string& path) {
    unsigned char b[4];
    if (::pread(fd, b, 4, 4) != 4) throw fileFault(path, "erro ao ler o cabeçalho");
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint64_t sizeOf(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw fileFault(path, "erro ao ler o tamanho");
    return static_cast<std::uint64_t>(st.st_size);
}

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

std::string copyTable(int fd, const std::string& path) {
    int out = -1;
    const std::string name = createBackup(path, out);
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 || (n > 0 && ::write(out, buffer, static_cast<size_t>(n)) != n)) {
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

void writeCount(int fd, const std::string& path, std::uint32_t count) {
    const unsigned char b[4] = {
        static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
        static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
    if (::pwrite(fd, b, 4, 4) != 4 || ::fsync(fd) != 0)
        throw fileFault(path, "erro ao gravar a contagem de registros");
}

}  // namespace

// 1. Parse the header (a layout that makes no sense is not a count to mend).
// 2. Under the header lock, compare the count with the whole records the file holds.
// 3. Copy the file beside itself, then write the new count.
int repairCommand(const Arguments& args, std::ostream& out) {
    const DbfHeader header = DbfHeader::read(args.at(0));
    const std::string& path = header.path;
    const HeaderLock lock(path);
    const std::uint32_t counted = countAt(lock.fd(), path);
    const std::uint64_t size = sizeOf(lock.fd(), path);
    const std::uint64_t whole =
        size > header.headerLength ? (size - header.headerLength) / header.recordLength : 0;
    if (whole > UINT32_MAX) throw fileFault(path, "grande demais para uma tabela dBASE");
    const auto present = static_cast<std::uint32_t>(whole);
    if (counted == present) {
        out << "Nada a consertar: o cabeçalho conta " << counted << " registros e o arquivo tem "
            << present << " inteiros.\n";
        return 0;
    }
    const std::string backup = copyTable(lock.fd(), path);
    writeCount(lock.fd(), path, present);
    out << "Contagem de registros de \"" << path << "\" corrigida de " << counted << " para "
        << present << ". Cópia do original: " << backup << "\n";
    return 0;
}

}  // namespace dbftool
