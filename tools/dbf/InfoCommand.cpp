#include <cstdio>

#include "tools/dbf/Commands.h"
#include "tools/dbf/DbfHeader.h"
#include "tools/dbf/LevelNames.h"
#include "tools/dbf/MemoFile.h"
#include "tools/dbf/ToolError.h"

namespace dbftool {
namespace {

std::string formatted(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

void writeMemoLine(const DbfHeader& h, std::ostream& out) {
    const MemoKind kind = h.memoKind();
    if (kind == MemoKind::None) return;
    const auto path = MemoFile::locate(h.path, kind);
    if (!path) {
        out << "Memo: arquivo de memo não encontrado\n";
        return;
    }
    try {
        const MemoFile memo(*path, kind);
        out << "Memo: " << *path << " (blocos de " << memo.blockSize() << " bytes)\n";
    } catch (const ToolError& e) {
        // info describes what is there; check is the one to fail on it.
        out << "Memo: " << e.what() << '\n';
    }
}

}  // namespace

int infoCommand(const Arguments& args, std::ostream& out) {
    const DbfHeader h = DbfHeader::read(args.at(0));
    out << "Arquivo: " << h.path << '\n';
    out << "Nível: " << levelName(h) << formatted(" (versão 0x%02X)", unsigned{h.version}) << '\n';
    out << "Página de código: " << codePageName(h) << '\n';
    out << "Atualizado em: "
        << formatted("%04d-%02d-%02d", h.updateYear, h.updateMonth, h.updateDay) << '\n';
    out << "Registros: " << h.recordCount;
    if (h.wholeRecordsPresent() != h.recordCount)
        out << " (o arquivo tem " << h.wholeRecordsPresent() << " inteiros)";
    out << '\n';
    out << "Cabeçalho: " << h.headerLength << " bytes; registro: " << h.recordLength << " bytes\n";
    writeMemoLine(h, out);
    out << "Campos: " << h.fields.size() << '\n';
    for (const auto& f : h.fields) {
        out << formatted("  %-32s %c %5d", f.name.c_str(), f.type, f.length);
        if (f.decimals != 0) out << formatted(" %3d", f.decimals);
        out << '\n';
    }
    return 0;
}

}  // namespace dbftool
