#include "platform/dbase/QueryTableLookup.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/dbase/DbfError.h"
#include "platform/dbase/SqlText.h"

namespace dbase {
namespace {

namespace fs = std::filesystem;

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The regular files of `dir`, sorted by name so that a choice between several is repeatable.
std::vector<std::string> fileNames(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (isRegularFile(it->path())) names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string QueryTableLookup::find(const std::string& dir, const std::string& table) {
    const fs::path base = dir.empty() ? fs::path() : fs::path(dir);
    const std::string candidates[] = {table, table + ".dbf"};
    for (const auto& name : candidates)
        if (isRegularFile(base / name)) return (base / name).string();

    const auto names = fileNames(dir.empty() ? fs::path(".") : base);
    for (const auto& wanted : candidates)
        for (const auto& name : names)
            if (sqltext::equalsIgnoringCase(name, wanted)) return (base / name).string();
    throw DbfError("Tabela não encontrada: " + table);
}

}  // namespace dbase
