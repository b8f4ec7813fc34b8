#pragma once

#include "platform/playback/NotifyValue.h"

#include <QImage>
#include <QObject>
#include <QRect>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace playback {

class Pipeline;
class PlaybackProcess;
class VideoSurface;

// A player in the manner of the old platform's media player, over GStreamer. It is opened on a
// file by name, the format chosen by what the file holds; it is never shown itself, and draws
// its video, if any, on a VideoSurface.
//
// States and the calls that move between them (every call on the owning thread):
//
//   closed --open()--> open (paused at the start)
//   open --play()--> playing --stop()--> open (paused where it stood)
//   open / playing --setPosition() or rewind()--> open (paused at the new position)
//   playing --the end of the file, or an error--> open (the notice is sent)
//   open / playing --close() or open()--> closed
//
// open() builds a new pipeline on the file, which takes tens of milliseconds; rewind() and
// setPosition() move on the pipeline already open and return within a millisecond. To play the
// open file again from its beginning, rewind() then play(): no reopening.
//
// Every play() asks for one notice: the signal notify() is sent exactly once for it, always
// through the event loop (queued), never from inside a call on the player. Its value says how
// that play ended (see NotifyValue). A play cut short by stop(), setPosition(), rewind(),
// close() or open() sends Aborted, unless by the time the notice is delivered another play has
// started on the player: then it says Superseded, so a listener can tell the notice of an
// interrupted play from the end of the one now running. play() while playing supersedes the
// running play the same way.
//
// Errors are PlaybackError with the text the user sees.
//
// Where the media is decoded is a choice made at construction (Placement); everything above
// holds for both.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    enum class Sinks {
        Automatic,  // the desktop's sound output
        Fake,       // sound goes nowhere, in real time: for tests and machines without sound
    };

    enum class Placement {
        InProcess,  // GStreamer runs in this process
        // GStreamer runs in a helper process (PlaybackProcess::helperProgram()), started with
        // the player, so this process never loads the decoders. When the helper cannot be
        // started the player works in process; when it ends during a play, that play fails
        // and the next open() starts a new one.
        ChildProcess,
    };

    explicit MediaPlayer(Sinks sinks = Sinks::Automatic, Placement placement = Placement::InProcess,
                         QObject* parent = nullptr);
    ~MediaPlayer() override;

    // The file the next open() plays, in the file system's encoding, relative to the working
    // directory or absolute. Takes effect at the next open().
    void setFileName(const std::string& fileName) { m_fileName = fileName; }
    const std::string& fileName() const { return m_fileName; }

    // Closes the player if it is open, then opens it on fileName() and waits, on the calling
    // thread, until it is ready or has failed (bounded by openTimeout()). The file is looked up
    // by its exact name, else by a case-insensitive match in its folder. On failure the player
    // stays closed and this throws: a missing file (or an empty name) with the text of a file
    // not found; an unreadable file with GStreamer's own text, "Código de erro desconhecido"
    // when it gives none. The display rectangle goes back to the video's own size.
    void open();
    // Starts playing and returns at once; a notice follows (see the class comment). At the end
    // of the file it first goes back to the start. Throws "Dispositivo MCI não aberto" when
    // closed. Errors while playing are not thrown: they end the play with a Failure notice.
    void play();
    // Pauses where it stands and waits. Throws "Dispositivo MCI não aberto" when closed.
    void stop();
    // Does nothing when closed; otherwise stops any play, lets go of the file and hides the video.
    void close();
    // Stops any play and moves to `position` from the start of the file; the next play()
    // starts there. Returns without waiting for the media to be ready at the
    // new position: a play() straight after starts once it is. Throws "Dispositivo MCI não
    // aberto" when closed.
    void setPosition(std::chrono::milliseconds position);
    // setPosition(0): the next play() starts from the beginning of the file.
    void rewind();
    // Where the play stands, from the start of the file; zero when closed.
    std::chrono::milliseconds position() const;

    bool isOpen() const { return m_pipeline != nullptr; }
    bool isPlaying() const { return m_noticeOwed; }
    // Whether the open file has a video stream (false when closed).
    bool hasVideo() const;

    // Where video frames are drawn; nullptr for none. The surface must outlive the player or be
    // replaced first. The previous surface, if it showed video, is told to hide it.
    void setDisplayWindow(VideoSurface* surface);
    VideoSurface* displayWindow() const { return m_surface; }
    // Where the video is drawn on the surface (left, top, width, height); it may reach outside
    // the surface, which clips it. Ignored when the player is closed or has no video.
    void setDisplayRect(const QRect& rect);
    QRect displayRect() const { return m_displayRect; }

    std::chrono::milliseconds openTimeout() const { return m_openTimeout; }
    // The helper process's id while the player has one running; 0 otherwise.
    qint64 helperProcessId() const;

signals:
    void notify(playback::NotifyValue value);

private:
    std::unique_ptr<Pipeline> makePipeline(const std::string& path, quint64 session);
    void requireOpen() const;
    void endPlay(NotifyValue value);
    void deliverNotice(quint64 play, NotifyValue value);
    void streamEnded(quint64 play, NotifyValue value);
    void frameArrived(quint64 session, const QImage& frame);
    void deliverFrame();
    void showFrame();
    void hideVideo();

    const Sinks m_sinks;
    const Placement m_placement;
    std::string m_fileName;
    std::shared_ptr<PlaybackProcess> m_process;  // with Placement::ChildProcess, while it runs
    std::unique_ptr<Pipeline> m_pipeline;
    quint64 m_session = 0;  // counts opens; a frame of an earlier session is not shown
    // Counts plays; read by streaming threads to stamp the end of a stream with its play.
    std::atomic<quint64> m_play{0};
    bool m_noticeOwed = false;  // the current play has not had its notice yet
    VideoSurface* m_surface = nullptr;
    QRect m_displayRect;
    QImage m_lastFrame;  // shown on the surface, redrawn when the rectangle moves
    std::chrono::milliseconds m_openTimeout{10000};

    // The newest frame from the streaming thread, waiting for the owning thread to show it.
    std::mutex m_frameMutex;
    QImage m_pendingFrame;
    quint64 m_pendingSession = 0;
    bool m_frameDeliveryPosted = false;
};

}  // namespace playback
