/*
 * Parses digits by hand, so signs, spaces and trailing letters are refused, then checks the number
 * against the open table.
 */
#include "tools/dbf/RecordNumber.h"

#include "tools/dbf/ToolError.h"

namespace dbftool {

dbase::RecNo parseRecordNumber(const std::string& text, const dbase::Table& table) {
    unsigned long long n = 0;
    // Ten digits hold any 32-bit number, and the cap keeps `n` from overflowing.
    bool ok = !text.empty() && text.size() <= 10;
    for (char c : text) {
        ok = ok && c >= '0' && c <= '9';
        if (ok) n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (!ok) throw ToolError("Número de registro inválido: \"" + text + "\"");
    if (n < 1 || n > table.recordCount())
        throw ToolError("Arquivo \"" + table.path() + "\": não há registro " + text +
                        " (a tabela tem " + std::to_string(table.recordCount()) + " registros)");
    return static_cast<dbase::RecNo>(n);
}

}  // namespace dbftool
