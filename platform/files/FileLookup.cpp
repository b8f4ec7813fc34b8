/*
 * Tries the path exactly as written, then scans its folder for the smallest matching name, asking
 * the given FolderView both times.
 */
#include "platform/files/FileLookup.h"

#include "platform/files/NameCase.h"

namespace files {

namespace {

using Links = FolderView::Links;
using EntryType = FolderView::EntryType;

bool fits(const FolderView& disk, const std::string& path, Wanted wanted) {
    if (wanted == Wanted::AnyEntry) return disk.typeOf(path, Links::DoNotFollow).has_value();
    // A missing entry gives nullopt, which never equals Regular, so it needs no test of its own.
    return disk.typeOf(path, Links::Follow) == EntryType::Regular;
}

}  // namespace

std::optional<std::string> findFile(const std::string& path, Wanted wanted,
                                    const FolderView& disk) {
    if (path.empty()) return std::nullopt;
    if (fits(disk, path, wanted)) return path;

    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    // "/a/B.txt" splits into "/a/" and "B.txt"; a bare "B.txt" keeps an empty prefix while "." is
    // listed, so the result gains no "./".
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : prefix);

    std::optional<std::string> best;
    for (const std::string& entry : disk.list(folder)) {
        // Best changes only after fits succeeds, so an unwanted entry with a smaller name cannot
        // hide a wanted one.
        if (!sameNameIgnoringCase(entry, name) || (best && !(entry < *best))) continue;
        if (fits(disk, prefix + entry, wanted)) best = entry;
    }
    if (!best) return std::nullopt;
    return prefix + *best;
}

bool isExistingFile(const std::string& path) {
    const std::optional<std::string> found = findFile(path, Wanted::AnyEntry);
    // A dangling link gives nullopt here, which differs from Directory, so it counts as existing.
    return found && posixFolders().typeOf(*found, FolderView::Links::Follow) !=
                        FolderView::EntryType::Directory;
}

}  // namespace files
