#include "platform/files/FileLookup.h"

#include <QString>

#include <filesystem>
#include <system_error>

namespace files {

namespace fs = std::filesystem;

namespace {

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::optional<std::string> findFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code error;
    const fs::path wanted(path);
    if (fs::exists(fs::symlink_status(wanted, error))) return path;

    const std::string name = wanted.filename().string();
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");

    std::optional<std::string> best;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        if (!sameNameIgnoringCase(candidate, name)) continue;
        if (!best || candidate < *best) best = candidate;
    }
    if (!best) return std::nullopt;
    return (wanted.has_parent_path() ? (folder / *best) : fs::path(*best)).string();
}

bool isExistingFile(const std::string& path) {
    const std::optional<std::string> found = findFile(path);
    std::error_code error;
    return found && !fs::is_directory(*found, error);
}

}  // namespace files
