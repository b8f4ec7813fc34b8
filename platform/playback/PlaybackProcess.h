#pragma once

#include <QImage>

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace playback {

namespace messages {
class Writer;
}

// What the helper tells of the session being listened to; called on the reader thread.
class PlaybackEvents {
public:
    virtual ~PlaybackEvents() = default;
    virtual void endOfStream(std::uint64_t starts) = 0;
    virtual void playError(std::uint64_t starts, const std::string& error) = 0;
    virtual void frame(const QImage& frame) = 0;
    // The helper process ended (or its socket broke): nothing more will come.
    virtual void helperEnded() = 0;
};

// The helper process that runs pipelines for a player (see PlaybackHelperMain.cpp): started at
// once, talked to over an AF_UNIX SOCK_SEQPACKET socket pair, read by a thread of its own.
// The helper ends when this is destroyed (the socket's end tells it; it is killed if it does
// not end within a moment) and is always reaped. Calls other than those of the reader thread
// come from one thread, the player's; the helper is killed when the thread that started it
// ends (PR_SET_PDEATHSIG), so that is a thread that lasts, the GUI thread as a rule.
class PlaybackProcess {
public:
    // Starts the helper program at `program` (an absolute path: no PATH, no shell); nullptr when
    // it cannot be started.
    static std::shared_ptr<PlaybackProcess> start(const std::string& program);
    ~PlaybackProcess();
    PlaybackProcess(const PlaybackProcess&) = delete;
    PlaybackProcess& operator=(const PlaybackProcess&) = delete;

    // Where the helper program is: the one set by setHelperProgram(), else beside the running
    // executable, else where it is installed relative to it.
    static std::string helperProgram();
    // Sets the helper program for this process ("" for the default); for programs that do not
    // run beside it, such as tests.
    static void setHelperProgram(const std::string& program);

    pid_t pid() const { return m_pid; }
    // False once the helper has ended or its socket broke.
    bool isRunning() const;

    // Sends a message that needs no answer. False when the helper is gone.
    bool send(const messages::Writer& message);
    // A number for a request, never used before on this process.
    std::uint64_t newRequest() { return ++m_lastRequest; }
    // Sends `message`, which names `request`, and waits at most `timeout` for the reply that
    // names it (replies to earlier requests are dropped). nullopt when the helper is gone or
    // the time ran out.
    std::optional<std::string> request(const messages::Writer& message, std::uint64_t request,
                                       std::chrono::milliseconds timeout);

    // Kills a helper that stopped answering; the reader then sees it end, and reaps it.
    void abandon();

    // From now on, what happens in `session` goes to `events` (nullptr: to nobody). Returns once
    // no call to the previous listener runs any more.
    void listen(std::uint64_t session, PlaybackEvents* events);

private:
    PlaybackProcess(pid_t pid, int socket);
    void readMessages();
    void dispatch(const std::string& message, int fd);
    void reap();

    const pid_t m_pid;
    const int m_socket;
    std::uint64_t m_lastRequest = 0;

    mutable std::mutex m_replyMutex;
    std::condition_variable m_replyArrived;
    std::uint64_t m_awaited = 0;
    std::optional<std::string> m_reply;
    bool m_ended = false;

    std::mutex m_listenerMutex;
    std::uint64_t m_session = 0;
    PlaybackEvents* m_events = nullptr;

    std::thread m_reader;  // last: started once everything above is ready
};

}  // namespace playback
