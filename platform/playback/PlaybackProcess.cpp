/*
 * Starts the helper executable, exchanges messages with it over a socket pair and reaps it when it
 * ends. The constructor launches a reader thread that runs readMessages(): through dispatch(),
 * replies reach a request() waiting on m_replyArrived, and session news reaches the registered
 * listener. Two locks keep these paths apart: m_replyMutex covers the awaited number, the reply
 * and m_ended, while m_listenerMutex covers the listener and its session. The end of the socket
 * drives the shutdown: the reader marks the helper as ended, tells the listener, then waits for
 * the process.
 */
#include "platform/playback/PlaybackProcess.h"

#include "platform/playback/PlaybackMessages.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

extern char** environ;

namespace playback {

namespace {

using messages::Kind;

std::mutex g_helperMutex;
std::string g_helperProgram;

// The regular-file test matters because a searchable directory would satisfy access() with X_OK as
// well.
bool isExecutableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// How long a helper that was told to end may take before it is killed.
constexpr auto kEndingGrace = std::chrono::milliseconds(1000);

// A frame the helper passed in a memory file, copied out of it.
QImage frameOf(messages::Reader& message, int fd) {
    const int width = static_cast<int>(message.u32());
    const int height = static_cast<int>(message.u32());
    const auto stride = static_cast<qsizetype>(message.u32());
    struct stat status {};
    const auto size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    // Touching mapped pages beyond the end of the file raises SIGBUS, hence the size check before
    // mmap(). A 640 by 360 frame needs a stride of at least 2560 and, at that stride, a file of
    // 921600 bytes.
    if (!message.ok() || fd == -1 || width <= 0 || height <= 0 || stride < 4 * width ||
        fstat(fd, &status) != 0 || static_cast<std::size_t>(status.st_size) < size)
        return {};
    void* pixels = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) return {};
    // The inner QImage only borrows the mapping; copy() gives the frame its own pixels, so it
    // outlives the munmap().
    QImage frame =
        QImage(static_cast<const uchar*>(pixels), width, height, stride, QImage::Format_RGBX8888)
            .copy();
    munmap(pixels, size);
    return frame;
}

}  // namespace

std::string PlaybackProcess::helperProgram() {
    {
        std::lock_guard lock(g_helperMutex);
        if (!g_helperProgram.empty()) return g_helperProgram;
    }
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path beside = self.parent_path() / PLAYBACK_HELPER_NAME;
    if (isExecutableFile(beside)) return beside;
    // Returned without a check that it exists; start() refuses a path that is not an executable
    // file.
    return (self.parent_path() / PLAYBACK_HELPER_INSTALLED_DIR / PLAYBACK_HELPER_NAME)
        .lexically_normal();
}

void PlaybackProcess::setHelperProgram(const std::string& program) {
    std::lock_guard lock(g_helperMutex);
    g_helperProgram = program;
}

std::shared_ptr<PlaybackProcess> PlaybackProcess::start(const std::string& program) {
    // The empty test must come first, as front() needs a character; helperProgram() returns ""
    // when it cannot read its own link.
    if (program.empty() || program.front() != '/' || !isExecutableFile(program)) return nullptr;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
    int helperEnd = ends[1];
    // dup2 onto the same number would keep close-on-exec set; another number first.
    if (helperEnd == messages::kHelperSocket) {
        helperEnd = fcntl(ends[1], F_DUPFD_CLOEXEC, messages::kHelperSocket + 1);
        close(ends[1]);
        if (helperEnd == -1) {
            close(ends[0]);
            return nullptr;
        }
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, helperEnd, messages::kHelperSocket);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Descriptors some library opened without close-on-exec stay out of the helper too.
    posix_spawn_file_actions_addclosefrom_np(&actions, messages::kHelperSocket + 1);
#endif
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A spawned program inherits the calling thread's signal mask and its ignored signals, so the
    // helper is given an empty mask and the default SIGPIPE action whatever this process uses.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // Closed on success too: while this process held a copy of the helper's end, the helper's exit
    // would not show as the end of the stream.
    close(helperEnd);
    if (failed != 0) {
        close(ends[0]);
        return nullptr;
    }
    return std::shared_ptr<PlaybackProcess>(new PlaybackProcess(pid, ends[0]));
}

PlaybackProcess::PlaybackProcess(pid_t pid, int socket)
    : m_pid(pid), m_socket(socket), m_reader([this] { readMessages(); }) {}

PlaybackProcess::~PlaybackProcess() {
    // The end of the stream tells the helper to end, and ends the reader, which reaps it.
    shutdown(m_socket, SHUT_RDWR);
    // The reader uses m_socket until it ends, so the descriptor is closed only after the join. The
    // join can last about kEndingGrace if the helper lingers.
    m_reader.join();
    close(m_socket);
}

bool PlaybackProcess::isRunning() const {
    std::lock_guard lock(m_replyMutex);
    return !m_ended;
}

bool PlaybackProcess::send(const messages::Writer& message) {
    return isRunning() && messages::sendMessage(m_socket, message);
}

std::optional<std::string> PlaybackProcess::request(const messages::Writer& message,
                                                    std::uint64_t request,
                                                    std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_replyMutex);
    // Set before the message goes out, so that even an immediate reply finds its number awaited.
    m_awaited = request;
    m_reply.reset();
    // Released because send() takes the same mutex through isRunning().
    lock.unlock();
    if (!send(message)) return std::nullopt;
    lock.lock();
    m_replyArrived.wait_for(lock, timeout, [this] { return m_reply.has_value() || m_ended; });
    // newRequest() counts from 1, so 0 matches none of its numbers and a late reply is dropped by
    // dispatch().
    m_awaited = 0;
    std::optional<std::string> reply = std::move(m_reply);
    m_reply.reset();
    return reply;
}

void PlaybackProcess::abandon() {
    // Under the lock the reader takes before it reaps: the id is still the helper's.
    std::lock_guard lock(m_replyMutex);
    if (!m_ended) kill(m_pid, SIGKILL);
}

// Must not be called from inside a PlaybackEvents callback: dispatch() and readMessages() hold
// m_listenerMutex during those calls, and the mutex is not recursive.
void PlaybackProcess::listen(std::uint64_t session, PlaybackEvents* events) {
    std::lock_guard lock(m_listenerMutex);
    m_session = session;
    m_events = events;
}

void PlaybackProcess::readMessages() {
    std::string message;
    int fd = -1;
    while (messages::receiveMessage(m_socket, message, fd)) {
        dispatch(message, fd);
        // dispatch() only borrows the descriptor, so it is closed here whatever the message was.
        if (fd != -1) close(fd);
    }
    {
        std::lock_guard lock(m_replyMutex);
        // Set before the listener is told and before reap(): a waiting request() wakes at once,
        // and abandon() can no longer signal an id that may have been reused.
        m_ended = true;
        m_replyArrived.notify_all();
    }
    {
        std::lock_guard lock(m_listenerMutex);
        if (m_events) m_events->helperEnded();
    }
    reap();
}

void PlaybackProcess::dispatch(const std::string& bytes, int fd) {
    messages::Reader message(bytes);
    if (!message.kind()) return;
    switch (*message.kind()) {
        case Kind::Opened:
        case Kind::OpenFailed:
        case Kind::Paused:
        case Kind::PositionIs: {
            const std::uint64_t request = message.u64();
            std::lock_guard lock(m_replyMutex);
            // If request 7 timed out and 8 is now awaited, a late answer to 7 fails this test and
            // is dropped.
            if (message.ok() && request == m_awaited) {
                m_reply = bytes;
                m_replyArrived.notify_all();
            }
            break;
        }
        case Kind::EndOfStream:
        case Kind::PlayError:
        case Kind::Frame: {
            const std::uint64_t session = message.u64();
            // Copied out before the lock, which listen() waits for.
            const QImage frame = *message.kind() == Kind::Frame ? frameOf(message, fd) : QImage();
            std::lock_guard lock(m_listenerMutex);
            // A message sent for the previous session can still arrive after listen() has
            // switched; its number gives it away.
            if (!message.ok() || m_events == nullptr || session != m_session) break;
            if (*message.kind() == Kind::Frame) {
                if (!frame.isNull()) m_events->frame(frame);
                break;
            }
            const std::uint64_t starts = message.u64();
            if (*message.kind() == Kind::EndOfStream)
                m_events->endOfStream(starts);
            else
                m_events->playError(starts, message.text());
            break;
        }
        default:
            break;
    }
}

// The helper has closed its end (it ended, or is ending); one that lingers is killed.
void PlaybackProcess::reap() {
    const auto deadline = std::chrono::steady_clock::now() + kEndingGrace;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = waitpid(m_pid, nullptr, WNOHANG);
        // An error other than EINTR means there is no child left to wait for, so polling on would
        // be pointless.
        if (done == m_pid || (done == -1 && errno != EINTR)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(m_pid, SIGKILL);
    while (waitpid(m_pid, nullptr, 0) == -1 && errno == EINTR) {
    }
}

}  // namespace playback
