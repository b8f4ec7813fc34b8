#include "platform/playback/ChildPipeline.h"

#include "platform/playback/PlaybackError.h"
#include "platform/playback/PlaybackMessages.h"

#include <algorithm>
#include <cstdint>

namespace playback {

namespace {

using messages::Kind;
using messages::Writer;

const char* const kHelperEnded = "o processo de reprodução terminou";

// A request that is answered at once (no media work): how long a helper may take to answer.
constexpr std::chrono::milliseconds kAnswerTimeout(2000);
// The helper's open is bounded by the open timeout it is given; its answer may take this much
// more to arrive.
constexpr std::chrono::milliseconds kOpenSlack(2000);

std::uint32_t milliseconds32(std::chrono::milliseconds duration) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(duration.count(), 0, UINT32_MAX));
}

}  // namespace

ChildPipeline::ChildPipeline(std::shared_ptr<PlaybackProcess> process, std::string filePath,
                             bool fakeAudio, Callbacks callbacks)
    : m_process(std::move(process)),
      m_session(m_process->newRequest()),
      m_filePath(std::move(filePath)),
      m_fakeAudio(fakeAudio),
      m_callbacks(std::move(callbacks)) {
    m_process->listen(m_session, this);
}

ChildPipeline::~ChildPipeline() {
    m_process->listen(0, nullptr);
    m_process->send(Writer(Kind::Close));
}

void ChildPipeline::preroll(std::chrono::milliseconds timeout) {
    const auto reply = m_process->request(Writer(Kind::Open)
                                              .u64(m_session)
                                              .u8(m_fakeAudio ? 1 : 0)
                                              .u32(milliseconds32(timeout))
                                              .text(m_filePath),
                                          m_session, timeout + kOpenSlack);
    if (!reply) {
        // A helper that does not answer within its own timeout hangs: the next open starts
        // a new one.
        m_process->abandon();
        throw PlaybackError(kUnknownPlaybackError);
    }
    messages::Reader message(*reply);
    message.u64();  // the session, matched already
    if (message.kind() == Kind::OpenFailed) {
        const std::string error = message.text();
        throw PlaybackError(error.empty() ? kUnknownPlaybackError : error);
    }
    m_hasVideo = message.u8() != 0;
    const int width = static_cast<int>(message.u32());
    const int height = static_cast<int>(message.u32());
    if (!message.ok()) throw PlaybackError(kUnknownPlaybackError);
    m_videoSize = QSize(width, height);
}

void ChildPipeline::rewindIfAtEnd() { m_process->send(Writer(Kind::RewindIfAtEnd)); }

void ChildPipeline::pauseAt(std::chrono::milliseconds position) {
    m_lastPosition = position;
    m_process->send(Writer(Kind::PauseAt).i64(position.count()));
}

void ChildPipeline::start() {
    // Counted before sending: a report of the new run may come back before send() returns.
    ++m_starts;
    if (!m_process->send(Writer(Kind::Start)) && m_callbacks.playError)
        m_callbacks.playError(kHelperEnded);
}

void ChildPipeline::pause(std::chrono::milliseconds timeout) {
    const std::uint64_t request = m_process->newRequest();
    m_process->request(Writer(Kind::Pause).u64(request).u32(milliseconds32(timeout)), request,
                       timeout + kAnswerTimeout);
}

std::chrono::milliseconds ChildPipeline::position() const {
    const std::uint64_t request = m_process->newRequest();
    const auto reply =
        m_process->request(Writer(Kind::Position).u64(request), request, kAnswerTimeout);
    if (reply) {
        messages::Reader message(*reply);
        message.u64();
        const std::int64_t position = message.i64();
        if (message.ok()) m_lastPosition = std::chrono::milliseconds(position);
    }
    return m_lastPosition;
}

// Reader thread: a report of an earlier run than the last one started is stale.
void ChildPipeline::endOfStream(std::uint64_t starts) {
    if (starts == m_starts.load() && m_callbacks.endOfStream) m_callbacks.endOfStream();
}

void ChildPipeline::playError(std::uint64_t starts, const std::string& error) {
    if (starts == m_starts.load() && m_callbacks.playError) m_callbacks.playError(error);
}

void ChildPipeline::frame(const QImage& frame) {
    if (m_callbacks.frame) m_callbacks.frame(frame);
}

void ChildPipeline::helperEnded() {
    if (m_callbacks.playError) m_callbacks.playError(kHelperEnded);
}

}  // namespace playback
