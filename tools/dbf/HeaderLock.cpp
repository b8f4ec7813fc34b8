#include "tools/dbf/HeaderLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "tools/dbf/FileFault.h"

namespace dbftool {
namespace {

constexpr off_t kHeaderLockOffset = 0xEFFFFFFE;
constexpr int kAttempts = 10;
constexpr auto kPause = std::chrono::milliseconds(50);

}  // namespace

HeaderLock::HeaderLock(const std::string& path) {
    m_fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        throw fileFault(path, "não foi possível abrir para escrita (" +
                                  std::string(std::strerror(errno)) + ")");
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kHeaderLockOffset;
    lock.l_len = 1;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (::fcntl(m_fd, F_SETLK, &lock) == 0) return;
        if (errno != EACCES && errno != EAGAIN) break;
        std::this_thread::sleep_for(kPause);
    }
    ::close(m_fd);
    throw ToolError("Tabela bloqueada por outro usuário. Tabela: " + path);
}

HeaderLock::~HeaderLock() { ::close(m_fd); }  // closing releases the lock

}  // namespace dbftool
