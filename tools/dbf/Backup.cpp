/*
 * Copies an open table file into a newly created neighbour, in blocks of 64 KiB, and syncs it
 * before giving back its name. A caller must wait for that return before changing the original,
 * since a read, write or sync failure is thrown instead.
 */
#include "tools/dbf/Backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/dbase/DbfError.h"
#include "tools/dbf/FileFault.h"

namespace dbftool {
namespace {

std::string createBackup(const std::string& path, int& backupFd) {
    // Tries .bak, then .bak1, .bak2 and so on; O_EXCL makes the test for an existing file and the
    // creation a single step, so two runs can't take the same name.
    for (int n = 0;; ++n) {
        std::string name = path + ".bak" + (n == 0 ? std::string() : std::to_string(n));
        backupFd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (backupFd >= 0) return name;
        if (errno != EEXIST)
            throw fileFault(
                name, "não foi possível criar a cópia (" + std::string(std::strerror(errno)) + ")");
    }
}

}  // namespace

std::string backUp(dbase::File& file, const std::string& path) {
    int out = -1;
    const std::string name = createBackup(path, out);
    char buffer[65536];
    std::uint64_t at = 0;
    for (;;) {
        std::size_t n = 0;
        try {
            n = file.readAt(at, buffer, sizeof buffer);
        } catch (const dbase::DbfError&) {
            ::close(out);
            throw fileFault(name, "erro ao copiar o original; nada foi alterado");
        }
        if (n > 0 && ::write(out, buffer, n) != static_cast<ssize_t>(n)) {
            ::close(out);
            throw fileFault(name, "erro ao copiar o original; nada foi alterado");
        }
        // A read of zero bytes marks the end, so an empty original gives an empty copy.
        if (n == 0) break;
        at += n;
    }
    const bool synced = ::fsync(out) == 0;
    ::close(out);
    if (!synced) throw fileFault(name, "erro ao gravar a cópia; nada foi alterado");
    return name;
}

}  // namespace dbftool
