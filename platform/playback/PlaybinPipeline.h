#pragma once

#include "platform/playback/Pipeline.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;

namespace playback {

// One GStreamer playbin on one file: audio to the automatic sink (or a fakesink for tests),
// video as RGBx frames through an appsink. Owns the pipeline and its bus; the destructor takes
// the pipeline to NULL, which joins every streaming thread, and only then lets go of it.
//
// Bus messages are taken by a sync handler on whatever thread posts them and then dropped, so
// nothing piles up on the bus and no GLib main loop is needed. The callbacks therefore run
// on streaming threads (or inside a state change on the caller's thread): they must only hand
// work over, never touch the caller's objects directly.
class PlaybinPipeline final : public Pipeline {
public:
    // Builds the pipeline for the file at `filePath` (in the file system's encoding, relative to
    // the working directory or absolute), still in the NULL state.
    // Throws PlaybackError when GStreamer or one of its elements is missing.
    PlaybinPipeline(const std::string& filePath, bool fakeAudio, Callbacks callbacks);
    ~PlaybinPipeline() override;
    PlaybinPipeline(const PlaybinPipeline&) = delete;
    PlaybinPipeline& operator=(const PlaybinPipeline&) = delete;

    // Starts GStreamer in this process, once (the first pipeline does it otherwise; its
    // registry takes some tens of milliseconds). Throws PlaybackError when it cannot start.
    static void initGStreamer();
    // Loads the plugins a playbin on a Windows Media file uses (the container, the decoders,
    // the conversions and sinks), which the first open would load otherwise: for a process
    // with time to spare before its first open. Missing ones are left to that open.
    static void preloadPlugins();

    void preroll(std::chrono::milliseconds timeout) override;

    // After the end of the stream has been reached, goes back to the start (waiting for the
    // seek's flush, so nothing of the old run is still on its way); otherwise does nothing.
    void rewindIfAtEnd() override;
    // Pauses, and moves to `position` from the start of the file on the pipeline as it stands:
    // the seek's flush is waited for (nothing of the old run is still on its way when this
    // returns), the preroll at the new position is not. A start() meanwhile is fine: the play
    // begins once the new position has prerolled.
    void pauseAt(std::chrono::milliseconds position) override;
    void start() override;
    void pause(std::chrono::milliseconds timeout) override;
    std::chrono::milliseconds position() const override;

    bool hasVideo() const override { return m_videoSize.has_value(); }
    QSize videoSize() const override { return m_videoSize.value_or(QSize()); }

private:
    static int onBusMessage(GstBus* bus, GstMessage* message, void* self);
    void handleMessage(GstMessage* message);
    void readVideoSize();
    void seekTo(std::chrono::milliseconds position, int flags);

    GstElement* m_playbin = nullptr;
    GstElement* m_videoSink = nullptr;  // owned by m_playbin
    GstBus* m_bus = nullptr;
    Callbacks m_callbacks;
    std::optional<QSize> m_videoSize;

    // Set by the bus handler, read by preroll() and play().
    std::mutex m_mutex;
    std::condition_variable m_prerollChanged;
    bool m_prerolled = false;
    std::optional<std::string> m_error;  // the first error; "" when it carried no text
    std::atomic<bool> m_atEnd{false};
    std::chrono::milliseconds m_soughtPosition{0};  // where the last seek went
};

}  // namespace playback
