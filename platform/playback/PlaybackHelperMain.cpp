// The helper process a MediaPlayer placed in a child process talks to: it runs one
// PlaybinPipeline at a time as the messages on its socket (descriptor 3) say, answers the
// requests that wait for an answer and tells what happens while playing. It ends at the end of
// the socket's stream (the player let go of it, or its process ended) and with its parent.
#include "platform/playback/PlaybackError.h"
#include "platform/playback/PlaybackMessages.h"
#include "platform/playback/PlaybinPipeline.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using playback::messages::Kind;
using playback::messages::Reader;
using playback::messages::Writer;

constexpr int kSocket = playback::messages::kHelperSocket;

void send(const Writer& message, int fd = -1) {
    playback::messages::sendMessage(kSocket, message, fd);
}

// The frame's pixels go in a memory file passed along with the message: a frame is larger
// than a datagram may be.
void sendFrame(std::uint64_t session, const QImage& frame) {
    const int fd = memfd_create("frame", MFD_CLOEXEC);
    if (fd == -1) return;
    const auto size = static_cast<std::size_t>(frame.sizeInBytes());
    void* pixels = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(size)) == 0)
        pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels != MAP_FAILED) {
        std::memcpy(pixels, frame.constBits(), size);
        munmap(pixels, size);
        send(Writer(Kind::Frame)
                 .u64(session)
                 .u32(static_cast<std::uint32_t>(frame.width()))
                 .u32(static_cast<std::uint32_t>(frame.height()))
                 .u32(static_cast<std::uint32_t>(frame.bytesPerLine())),
             fd);
    }
    close(fd);
}

class Helper {
public:
    void open(Reader& message) {
        m_pipeline.reset();
        const std::uint64_t session = message.u64();
        const bool fakeAudio = message.u8() != 0;
        const std::chrono::milliseconds timeout(message.u32());
        const std::string fileName = message.text();
        m_starts = 0;
        try {
            auto pipeline = std::make_unique<playback::PlaybinPipeline>(fileName, fakeAudio,
                                                                        callbacks(session));
            pipeline->preroll(timeout);
            m_pipeline = std::move(pipeline);
            const QSize size = m_pipeline->videoSize();
            send(Writer(Kind::Opened)
                     .u64(session)
                     .u8(m_pipeline->hasVideo() ? 1 : 0)
                     .u32(static_cast<std::uint32_t>(size.width()))
                     .u32(static_cast<std::uint32_t>(size.height())));
        } catch (const playback::PlaybackError& error) {
            send(Writer(Kind::OpenFailed).u64(session).text(error.what()));
        }
    }

    // Messages taken together because they were waiting: a run of moves (PauseAt,
    // RewindIfAtEnd, Start) is done from its last PauseAt on, which undoes what came before
    // it; the starts before it are only counted. A burst of restarts (a key held down on the
    // title list) thus costs one seek, and the helper keeps up with its player.
    void handleBatch(std::vector<std::string>& batch) {
        std::size_t from = 0;
        for (std::size_t i = 0; i < batch.size(); ++i)
            if (kindOf(batch[i]) == Kind::PauseAt) from = i;
        for (std::size_t i = 0; i < from; ++i)
            if (kindOf(batch[i]) == Kind::Start) ++m_starts;
        for (std::size_t i = from; i < batch.size(); ++i) {
            Reader message(batch[i]);
            if (message.kind()) handle(message);
        }
    }

    static std::optional<Kind> kindOf(const std::string& bytes) { return Reader(bytes).kind(); }

    static bool isMove(const std::string& bytes) {
        const std::optional<Kind> kind = kindOf(bytes);
        return kind == Kind::PauseAt || kind == Kind::RewindIfAtEnd || kind == Kind::Start;
    }

    void handle(Reader& message) {
        switch (*message.kind()) {
            case Kind::Open:
                open(message);
                break;
            case Kind::PauseAt: {
                const std::chrono::milliseconds position(message.i64());
                if (m_pipeline) m_pipeline->pauseAt(position);
                break;
            }
            case Kind::RewindIfAtEnd:
                if (m_pipeline) m_pipeline->rewindIfAtEnd();
                break;
            case Kind::Start:
                // Counted before the start: what the new run reports carries the new count.
                ++m_starts;
                if (m_pipeline) m_pipeline->start();
                break;
            case Kind::Pause: {
                const std::uint64_t request = message.u64();
                const std::chrono::milliseconds timeout(message.u32());
                if (m_pipeline) m_pipeline->pause(timeout);
                send(Writer(Kind::Paused).u64(request));
                break;
            }
            case Kind::Position: {
                const std::uint64_t request = message.u64();
                const auto position = m_pipeline ? m_pipeline->position().count() : 0;
                send(Writer(Kind::PositionIs).u64(request).i64(position));
                break;
            }
            case Kind::Close:
                m_pipeline.reset();
                break;
            default:
                break;
        }
    }

    // The pipeline goes before the counters its callbacks read.
    ~Helper() { m_pipeline.reset(); }

private:
    playback::Pipeline::Callbacks callbacks(std::uint64_t session) {
        playback::Pipeline::Callbacks callbacks;
        callbacks.frame = [session](const QImage& frame) { sendFrame(session, frame); };
        callbacks.endOfStream = [this, session] {
            send(Writer(Kind::EndOfStream).u64(session).u64(m_starts.load()));
        };
        callbacks.playError = [this, session](const std::string& error) {
            send(Writer(Kind::PlayError).u64(session).u64(m_starts.load()).text(error));
        };
        return callbacks;
    }

    std::unique_ptr<playback::PlaybinPipeline> m_pipeline;
    std::atomic<std::uint64_t> m_starts{0};
};

}  // namespace

int main() {
    // Ends with the parent even if the socket were somehow kept open elsewhere.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::signal(SIGPIPE, SIG_IGN);
    // GStreamer starts now, while the player's program goes on with its own start-up; when
    // it cannot, the first open says why.
    try {
        playback::PlaybinPipeline::initGStreamer();
        playback::PlaybinPipeline::preloadPlugins();
    } catch (const playback::PlaybackError&) {
    }
    Helper helper;
    std::vector<std::string> batch(1);
    int fd = -1;
    while (playback::messages::receiveMessage(kSocket, batch.front(), fd)) {
        if (fd != -1) close(fd);
        // Moves already waiting behind this one are taken with it, up to the first message of
        // another kind (which ends the batch).
        std::string next;
        while (Helper::isMove(batch.back()) &&
               playback::messages::receiveMessage(kSocket, next, fd, false)) {
            if (fd != -1) close(fd);
            batch.push_back(std::move(next));
        }
        helper.handleBatch(batch);
        batch.resize(1);
    }
    return 0;
}
