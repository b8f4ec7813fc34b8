/*
 * Finds a regular file by exact name first, and scans its folder only when that fails. The folder
 * part must match as typed; only the file name is compared without case.
 */
#include "tools/dbf/TablePath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace dbftool {
namespace {

namespace fs = std::filesystem;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::optional<std::string> findFileIgnoringCase(const std::string& path) {
    const fs::path wanted(path);
    std::error_code ec;
    if (fs::is_regular_file(wanted, ec)) return path;
    const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    const std::string name = lower(wanted.filename().string());
    // A folder that can't be opened gives an empty loop, and so nullopt.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && lower(entry.path().filename().string()) == name)
            return entry.path().string();
    }
    return std::nullopt;
}

}  // namespace dbftool
