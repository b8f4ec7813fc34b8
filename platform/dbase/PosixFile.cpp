/*
 * Wraps one descriptor of a regular file in positioned reads and writes, record locks and flushes.
 * open decides once whether the file is writable, and that flag then steers the other calls:
 * writeAt and truncate throw without it, sync and startWriteback do nothing, and tryLock asks for
 * a weaker lock. System failures become exceptions that carry the file's name and the errno text.
 * The descriptor belongs to the object and is closed with it.
 */
#include "platform/dbase/PosixFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dbase/DbfMessages.h"

namespace dbase {

namespace {

// Reads errno, so it must be called before another system call can overwrite it.
[[noreturn]] void cannotOpen(const std::string& path) {
    throw fileError(path, std::string("não foi possível abrir (") + std::strerror(errno) + ")");
}

[[noreturn]] void notRegular(const std::string& path) {
    throw fileError(path, "não é um arquivo comum");
}

}  // namespace

std::unique_ptr<PosixFile> PosixFile::open(const std::string& path) {
    // Only regular files are tables or memo files, and opening one must never wait: a FIFO
    // blocks open until a writer comes, a device may do anything. The stat keeps those from
    // being opened at all; O_NONBLOCK and the fstat after it cover a file swapped for one in
    // between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) cannotOpen(path);
    if (!S_ISREG(st.st_mode)) notRegular(path);
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    bool writable = true;
    int fd = ::open(path.c_str(), O_RDWR | kFlags);
    // Only a refusal of write access leads to a second, read-only try; other errors, such as
    // ENOENT, go straight to cannotOpen.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        writable = false;
        fd = ::open(path.c_str(), O_RDONLY | kFlags);
    }
    if (fd < 0) cannotOpen(path);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        notRegular(path);
    }
    // Back to blocking reads and writes (they never block on a regular file anyway).
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<PosixFile>(new PosixFile(path, fd, writable));
}

PosixFile::PosixFile(std::string name, int fd, bool writable)
    : m_name(std::move(name)), m_fd(fd), m_writable(writable) {}

PosixFile::~PosixFile() { ::close(m_fd); }

void PosixFile::fail(const char* what) const {
    throw fileError(m_name, std::string(what) + " (" + std::strerror(errno) + ")");
}

FileStamp stampFromStat(const struct stat& st) {
    FileStamp s;
    s.size = static_cast<std::uint64_t>(st.st_size);
    // Seconds and nanoseconds joined in one count: 2 s and 5 ns give 2000000005.
    s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = st.st_ino;
    s.links = st.st_nlink;
    return s;
}

FileStamp PosixFile::stamp() {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) fail("não foi possível ler o estado do arquivo");
    return stampFromStat(st);
}

// pread may return less than asked, so the loop goes on from `done`. A count below n means the
// file ended: 100 bytes asked at offset 950 of a 1000-byte file return 50.
std::size_t PosixFile::readAt(std::uint64_t offset, void* buffer, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(m_fd, static_cast<char*>(buffer) + done, n - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0) {
            // A signal came before any byte was read; the same range is tried again.
            if (errno == EINTR) continue;
            fail("erro de leitura");
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void PosixFile::writeAt(std::uint64_t offset, const void* data, std::size_t n) {
    if (!m_writable) throw fileError(m_name, "o arquivo é somente de leitura");
    std::size_t done = 0;
    // A short write resumes after the bytes already stored. If a later round fails, the earlier
    // bytes stay in the file.
    while (done < n) {
        const ssize_t put = ::pwrite(m_fd, static_cast<const char*>(data) + done, n - done,
                                     static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            fail("erro de gravação");
        }
        done += static_cast<std::size_t>(put);
    }
}

void PosixFile::truncate(std::uint64_t size) {
    if (!m_writable) throw fileError(m_name, "o arquivo é somente de leitura");
    // ftruncate also lengthens: a size past the current end adds zero bytes.
    if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0) fail("erro ao encurtar o arquivo");
}

void PosixFile::sync() {
    if (m_writable && ::fdatasync(m_fd) != 0) fail("erro ao gravar no disco");
}

void PosixFile::startWriteback() {
    // Best effort: a failure here leaves the data to the next sync.
    if (m_writable) ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool PosixFile::tryLock(std::uint64_t offset, std::uint64_t length) {
    struct flock fl {};
    // fcntl grants a write lock only on a descriptor open for writing, so a read-only file takes a
    // shared lock, which still keeps other processes' write locks out.
    fl.l_type = m_writable ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    // A length of 0 means up to the end of the file, however far it grows.
    fl.l_len = static_cast<off_t>(length);
    if (::fcntl(m_fd, F_SETLK, &fl) == 0) return true;
    // F_SETLK does not wait: either errno means another process holds a conflicting lock. Locks of
    // this same process never conflict.
    if (errno == EACCES || errno == EAGAIN) return false;
    fail("erro ao bloquear");
}

void PosixFile::unlock(std::uint64_t offset, std::uint64_t length) {
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    ::fcntl(m_fd, F_SETLK, &fl);
}

}  // namespace dbase
