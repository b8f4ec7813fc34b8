#pragma once

#include "platform/playback/Pipeline.h"
#include "platform/playback/PlaybackProcess.h"

#include <atomic>
#include <memory>

namespace playback {

// A pipeline that runs in a helper process (PlaybackProcess): every call is a message to it.
// Only pause() and position() wait for an answer, and the open in preroll(); the moves a play
// is made of (pauseAt, rewindIfAtEnd, start) are sent and not waited for, so restarting a play
// costs the caller a few writes to a socket.
//
// The helper takes the messages in order and stamps what it reports with the number of starts
// it had taken, so what an earlier run reports after a later start() is dropped here: the
// caller sees the same order as with a pipeline in its own process, where pauseAt() and
// rewindIfAtEnd() wait until nothing of the old run is on its way.
//
// When the helper ends (killed, crashed), a play that runs or starts afterwards fails through
// playError, and a request answers as a closed pipeline would.
class ChildPipeline final : public Pipeline, private PlaybackEvents {
public:
    // Nothing is sent before preroll(), which opens the file in the helper.
    ChildPipeline(std::shared_ptr<PlaybackProcess> process, std::string filePath, bool fakeAudio,
                  Callbacks callbacks);
    ~ChildPipeline() override;
    ChildPipeline(const ChildPipeline&) = delete;
    ChildPipeline& operator=(const ChildPipeline&) = delete;

    void preroll(std::chrono::milliseconds timeout) override;
    void rewindIfAtEnd() override;
    void pauseAt(std::chrono::milliseconds position) override;
    void start() override;
    void pause(std::chrono::milliseconds timeout) override;
    std::chrono::milliseconds position() const override;
    bool hasVideo() const override { return m_hasVideo; }
    QSize videoSize() const override { return m_videoSize; }

private:
    void endOfStream(std::uint64_t starts) override;
    void playError(std::uint64_t starts, const std::string& error) override;
    void frame(const QImage& frame) override;
    void helperEnded() override;

    const std::shared_ptr<PlaybackProcess> m_process;
    const std::uint64_t m_session;  // tells this pipeline's reports from earlier ones
    const std::string m_filePath;
    const bool m_fakeAudio;
    const Callbacks m_callbacks;
    bool m_hasVideo = false;
    QSize m_videoSize;
    std::atomic<std::uint64_t> m_starts{0};  // the Start messages sent
    // Where the last answer, or the last move, put the stream: what position() says without
    // a helper to ask.
    mutable std::chrono::milliseconds m_lastPosition{0};
};

}  // namespace playback
