#pragma once

#include <QImage>
#include <QSize>

#include <chrono>
#include <functional>
#include <string>

namespace playback {

// One media pipeline on one file, as MediaPlayer drives it: made on a file in the NULL state,
// prerolled once, then moved between paused and playing until it is destroyed. Two kinds
// implement it: PlaybinPipeline runs GStreamer in this process, ChildPipeline forwards to a
// helper process that runs it there.
//
// The callbacks run on threads of the pipeline's own (streaming or reader threads), never on
// the caller's: they must only hand work over. The destructor returns only once no callback
// runs any more, nor will.
class Pipeline {
public:
    struct Callbacks {
        std::function<void(const QImage&)> frame;                 // each video frame, played
        std::function<void()> endOfStream;                        // the play reached the end
        std::function<void(const std::string& error)> playError;  // an error after prerolling
    };

    virtual ~Pipeline() = default;

    // Takes the pipeline to PAUSED and waits, on the calling thread, until it has prerolled or
    // failed, at most `timeout`. Throws PlaybackError with GStreamer's error text ("Código de
    // erro desconhecido" when it gives none); the pipeline is then unusable.
    virtual void preroll(std::chrono::milliseconds timeout) = 0;

    // After the end of the stream has been reached, goes back to the start; otherwise does
    // nothing. Nothing of the old run reaches the callbacks after the next start().
    virtual void rewindIfAtEnd() = 0;
    // Pauses, and moves to `position` from the start of the file on the pipeline as it stands:
    // nothing of the old run reaches the callbacks after the next start(). The preroll at the
    // new position is not waited for: a start() meanwhile begins the play once it is ready.
    virtual void pauseAt(std::chrono::milliseconds position) = 0;
    // Starts playing and returns at once.
    virtual void start() = 0;
    // Pauses and waits for the pause to take effect (at most `timeout`).
    virtual void pause(std::chrono::milliseconds timeout) = 0;
    // Where the stream stands, from the start of the file; while a seek is still prerolling,
    // the position it went to.
    virtual std::chrono::milliseconds position() const = 0;

    virtual bool hasVideo() const = 0;
    // The video's own size; meaningful only when hasVideo().
    virtual QSize videoSize() const = 0;
};

}  // namespace playback
