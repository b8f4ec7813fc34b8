/*
 * Prints a plain-text summary of one table: its level, code page, last update, record counts, memo
 * file and fields. DbfHeader::read supplies the parsed layout, the naming helpers turn its bytes
 * into words, and writeMemoLine adds the memo file's state. A count that disagrees with the file
 * or a memo that won't open is described in the output, and the command still returns 0.
 */
#include <cstdio>

#include "platform/dbase/DbfError.h"
#include "platform/dbase/MemoFile.h"
#include "tools/dbf/Commands.h"
#include "tools/dbf/DbfHeader.h"
#include "tools/dbf/LevelNames.h"

namespace dbftool {
namespace {

// Output longer than 255 characters is cut, since snprintf stops at the buffer's size and still
// ends the text with a null.
std::string formatted(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

void writeMemoLine(const DbfHeader& h, std::ostream& out) {
    const dbase::MemoKind kind = h.layout.memoKind;
    if (kind == dbase::MemoKind::None) return;
    const auto path = dbase::MemoFile::find(kind, h.path, dbase::Env::posix());
    // Looked up before opening, so a missing file gets its own wording and the path can be
    // printed.
    if (!path) {
        out << "Memo: arquivo de memo não encontrado\n";
        return;
    }
    try {
        const auto memo = dbase::MemoFile::open(kind, h.path, dbase::Env::posix());
        out << "Memo: " << *path << " (blocos de " << memo->blockSize() << " bytes)\n";
    } catch (const dbase::DbfError& e) {
        // info describes what is there; check is the one to fail on it.
        out << "Memo: " << e.what() << '\n';
    }
}

}  // namespace

int infoCommand(const Arguments& args, std::ostream& out) {
    const DbfHeader h = DbfHeader::read(args.at(0));
    const dbase::DbfLayout& layout = h.layout;
    const dbase::Date& updated = layout.lastUpdate;
    out << "Arquivo: " << h.path << '\n';
    out << "Nível: " << levelName(h) << formatted(" (versão 0x%02X)", unsigned{layout.version})
        << '\n';
    out << "Página de código: " << codePageName(h) << '\n';
    out << "Atualizado em: "
        << formatted("%04d-%02d-%02d", updated.year, updated.month, updated.day) << '\n';
    out << "Registros: " << layout.headerCount;
    // The second number appears only on disagreement: a header counting 10 over 8 whole records
    // prints "10 (o arquivo tem 8 inteiros)".
    if (h.wholeRecordsPresent() != layout.headerCount)
        out << " (o arquivo tem " << h.wholeRecordsPresent() << " inteiros)";
    out << '\n';
    out << "Cabeçalho: " << layout.headerLength << " bytes; registro: " << layout.recordLength
        << " bytes\n";
    writeMemoLine(h, out);
    out << "Campos: " << layout.fields.size() << '\n';
    for (const auto& f : layout.fields) {
        out << formatted("  %-32s %c %5d", f.name.c_str(), f.type, f.length);
        if (f.decimals != 0) out << formatted(" %3d", f.decimals);
        out << '\n';
    }
    return 0;
}

}  // namespace dbftool
