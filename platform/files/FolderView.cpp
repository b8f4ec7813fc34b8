/*
 * Answers type and name queries from the POSIX file system, turning failed calls into nullopt or
 * an empty list.
 */
#include "platform/files/FolderView.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace files {

std::optional<FolderView::EntryType> PosixFolderView::typeOf(const std::string& path,
                                                             Links links) const {
    struct stat st {};
    const int result =
        links == Links::Follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (result != 0) return std::nullopt;
    if (S_ISREG(st.st_mode)) return EntryType::Regular;
    if (S_ISDIR(st.st_mode)) return EntryType::Directory;
    // An unfollowed symbolic link ends here, since lstat reports the link's own mode, neither
    // regular nor directory.
    return EntryType::Other;
}

std::vector<std::string> PosixFolderView::list(const std::string& folder) const {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        // The name is copied because the next readdir may overwrite the entry.
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

const FolderView& posixFolders() {
    // Built once on first use and kept until exit, so callers may hold the reference.
    static const PosixFolderView disk;
    return disk;
}

}  // namespace files
