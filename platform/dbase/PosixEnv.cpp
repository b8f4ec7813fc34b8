/*
 * Serves the engine's file, folder and clock requests from the operating system. Stamps and
 * canonical paths that cannot be had come back as nullopt, while open lets PosixFile's exceptions
 * through. Folder questions are passed on to files::posixFolders().
 */
#include "platform/dbase/PosixEnv.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <ctime>

#include "platform/dbase/PosixFile.h"

namespace dbase {

std::unique_ptr<File> PosixEnv::open(const std::string& path) const {
    return PosixFile::open(path);
}

std::optional<FileStamp> PosixEnv::stat(const std::string& path) const {
    struct stat st {};
    // ::stat follows symbolic links, so a link to a regular file yields its target's stamp; a
    // folder yields nullopt.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return stampFromStat(st);
}

std::optional<std::string> PosixEnv::canonicalPath(const std::string& path) const {
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return std::nullopt;
    return std::string(resolved);
}

std::optional<PosixEnv::EntryType> PosixEnv::typeOf(const std::string& path, Links links) const {
    return files::posixFolders().typeOf(path, links);
}

std::vector<std::string> PosixEnv::list(const std::string& folder) const {
    return files::posixFolders().list(folder);
}

std::int64_t PosixEnv::monotonicNs() const {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

Date PosixEnv::today() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 is January 2024.
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace dbase
