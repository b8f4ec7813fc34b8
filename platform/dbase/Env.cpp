/*
 * Gives every Env its table cache, provides the process-wide POSIX instance, and reads or replaces
 * small files whole. Both file helpers report a failed system call through their return value.
 */
#include "platform/dbase/Env.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/dbase/PosixEnv.h"
#include "platform/dbase/TableCache.h"

namespace dbase {

Env::Env() : m_tables(std::make_unique<TableCache>(*this)) {}

// Defined here because unique_ptr needs the complete TableCache to delete it.
Env::~Env() = default;

Env& Env::posix() {
    static PosixEnv env;
    return env;
}

std::optional<std::string> Env::readSmallFile(const std::string& path,
                                              std::uint64_t maxBytes) const {
    // O_NONBLOCK keeps a FIFO from blocking the open until fstat rejects it; O_NOFOLLOW refuses a
    // final symbolic link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uint64_t>(st.st_size) <= maxBytes) {
        std::string read(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t got = 0;
        for (ssize_t n; got < read.size() &&
                        (n = ::pread(fd, read.data() + got, read.size() - got, off_t(got))) > 0;)
            got += static_cast<std::size_t>(n);
        // A file that shrank after fstat gives nullopt, not a shorter text.
        if (got == read.size()) bytes = std::move(read);
    }
    ::close(fd);
    return bytes;
}

bool Env::replaceSmallFile(const std::string& path, const std::string& bytes) const {
    const std::filesystem::path target(path);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    // The temporary file sits beside the target because rename cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    std::size_t written = 0;
    for (ssize_t n; written < bytes.size() &&
                    (n = ::write(fd, bytes.data() + written, bytes.size() - written)) > 0;)
        written += static_cast<std::size_t>(n);
    const bool whole = written == bytes.size();
    // The rename runs only after a complete write and a successful close.
    if (::close(fd) != 0 || !whole || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace dbase
