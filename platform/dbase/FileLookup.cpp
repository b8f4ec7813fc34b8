/*
 * Tries the exact path first and scans its folder only when that fails or names a directory, so
 * the usual case costs one stat.
 */
#include "platform/dbase/FileLookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <strings.h>

namespace dbase {

std::optional<std::string> lookUpFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return path;

    const auto slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    // Kept apart from the folder so that a bare name comes back bare, without "./" in front.
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string wanted = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, wanted.c_str()) != 0) continue;
        const std::string candidate = prefix + entry->d_name;
        if (::stat(candidate.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        // readdir gives no fixed order, so the scan goes on past a match and keeps the smallest
        // name.
        if (!best || candidate < *best) best = candidate;
    }
    ::closedir(dir);
    return best;
}

}  // namespace dbase
