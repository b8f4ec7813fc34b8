#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/dbase/ByteOrder.h"
#include "platform/dbase/MemoFile.h"
#include "platform/dbase/Table.h"
#include "tools/dbf/Backup.h"
#include "tools/dbf/Commands.h"
#include "tools/dbf/DbfHeader.h"
#include "tools/dbf/FileFault.h"
#include "tools/dbf/TableCheck.h"

namespace dbftool {
namespace {

// Where the packed table is written before it replaces the original; its memo file stands
// beside it under the name the engine gives it. A leftover of a pack that was stopped is
// overwritten.
std::string packedName(const std::string& path) { return path + "-pack.tmp"; }

void writeWhole(const std::string& path, const std::vector<char>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw fileFault(path, "não foi possível criar (" + std::string(std::strerror(errno)) + ")");
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced) throw fileFault(path, "erro ao gravar");
}

std::vector<char> readPrefix(dbase::File& file, std::size_t n) {
    std::vector<char> bytes(n);
    if (file.readAt(0, bytes.data(), n) != n)
        throw fileFault(file.name(), "erro ao ler o cabeçalho");
    return bytes;
}

void syncFolder(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void renameOver(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0)
        throw fileFault(to, "não foi possível substituir pela versão compactada (" +
                                std::string(std::strerror(errno)) + ")");
}

std::uint64_t sizeOf(const std::string& path) {
    std::error_code ignored;
    const auto size = std::filesystem::file_size(path, ignored);
    return ignored ? 0 : size;
}

}  // namespace

// 1. check's whole verdict on the table: a damaged one is refused with its messages.
// 2. Every lock byte of the table, so no other process writes it meanwhile (one holding a lock
//    refuses the pack); the table must still be the one checked.
// 3. The live records are appended through the engine to a new table beside the original,
//    made from its header with no records and a fresh memo file: only the memo text the
//    live records point at is written again.
// 4. The originals are copied beside themselves as repair does (FILE.bak...).
// 5. The new memo file is renamed over the old, then the new table over the old one.
int packCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    const DbfHeader header = DbfHeader::read(args.at(0));
    const std::string& path = header.path;
    for (const auto& f : header.layout.fields) {
        if (f.type == 'B' || f.type == 'G' || f.type == 'P')
            throw fileFault(path, "campo " + f.name + " do tipo " + std::string(1, f.type) +
                                      ": memos binários não são copiados por esta ferramenta");
    }
    const TableCheckResult check = checkTable(header);
    if (!check.faults.empty()) {
        for (const auto& fault : check.faults) err << fault << '\n';
        err << "Nada foi alterado.\n";
        return 1;
    }

    auto& env = dbase::Env::posix();
    const auto table = dbase::Table::open(path);
    const auto hold = table->holdAgainstOtherWriters();
    table->refresh();
    if (table->recordCount() != header.layout.headerCount || sizeOf(path) != header.fileSize)
        throw fileFault(path, "mudou durante a verificação; nada foi alterado, tente de novo");
    // Kept open until the end: closing a descriptor of the table would drop the hold's locks.
    const auto original = env.open(path);

    const dbase::MemoKind memoKind = header.layout.memoKind;
    std::optional<std::string> memoPath;
    if (memoKind != dbase::MemoKind::None) memoPath = dbase::MemoFile::find(memoKind, path, env);

    const std::string packed = packedName(path);
    const std::string packedMemo = dbase::MemoFile::fileName(memoKind, packed);
    std::vector<char> head = readPrefix(*original, header.layout.headerLength);
    dbase::byteOrder::putLe32(reinterpret_cast<unsigned char*>(head.data()) + 4, 0);
    head.push_back('\x1A');
    writeWhole(packed, head);
    std::uint32_t kept = 0;
    try {
        if (memoPath) {
            const auto memo = env.open(*memoPath);
            writeWhole(packedMemo, readPrefix(*memo, 512));
        }
        dbase::Table::emptyFile(packed);
        const auto target = dbase::Table::open(packed);
        for (const dbase::RecNo recno : table->select(nullptr)) {
            target->append(table->read(recno));
            ++kept;
        }
        target->flush();
    } catch (...) {
        std::remove(packed.c_str());
        if (memoPath) std::remove(packedMemo.c_str());
        throw;
    }

    std::string copies = backUp(*original, path);
    if (memoPath) {
        const auto memo = env.open(*memoPath);
        copies += ", " + backUp(*memo, *memoPath);
    }
    const std::uint64_t memoBefore = memoPath ? sizeOf(*memoPath) : 0;
    if (memoPath) renameOver(packedMemo, *memoPath);
    renameOver(packed, path);
    syncFolder(path);

    out << "Tabela \"" << path << "\" compactada: " << kept << " registro(s) mantido(s), "
        << header.layout.headerCount - kept << " excluído(s) removido(s)";
    if (memoPath) out << "; memo de " << memoBefore << " para " << sizeOf(*memoPath) << " bytes";
    out << ". Cópia do original: " << copies << "\n";
    return 0;
}

}  // namespace dbftool
