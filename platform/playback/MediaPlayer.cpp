#include "platform/playback/MediaPlayer.h"

#include "platform/files/FileLookup.h"
#include "platform/playback/ChildPipeline.h"
#include "platform/playback/PlaybackError.h"
#include "platform/playback/PlaybinPipeline.h"
#include "platform/playback/VideoSurface.h"

#include <QMetaObject>

#include <algorithm>

namespace playback {

namespace {

const char* const kNotOpen = "Dispositivo MCI não aberto";
const char* const kFileNotFound =
    "O arquivo especificado não foi encontrado. Verifique se o caminho e o nome do arquivo "
    "estão corretos.";

}  // namespace

MediaPlayer::MediaPlayer(Sinks sinks, Placement placement, QObject* parent)
    : QObject(parent), m_sinks(sinks), m_placement(placement) {
    qRegisterMetaType<playback::NotifyValue>();
    // Started now, so the helper's own start-up runs while the caller goes on.
    if (m_placement == Placement::ChildProcess)
        m_process = PlaybackProcess::start(PlaybackProcess::helperProgram());
}

MediaPlayer::~MediaPlayer() {
    // Joins the streaming (or reader) threads while every member they reach is still alive;
    // then the helper, if any, ends.
    m_pipeline.reset();
    m_process.reset();
}

void MediaPlayer::open() {
    close();
    if (!files::isExistingFile(m_fileName)) throw PlaybackError(kFileNotFound);
    const std::string path =
        files::findFile(m_fileName, files::Wanted::AnyEntry).value_or(m_fileName);

    auto pipeline = makePipeline(path, ++m_session);
    pipeline->preroll(m_openTimeout);
    m_pipeline = std::move(pipeline);
    m_displayRect = m_pipeline->hasVideo() ? QRect(QPoint(0, 0), m_pipeline->videoSize()) : QRect();
}

std::unique_ptr<Pipeline> MediaPlayer::makePipeline(const std::string& path, quint64 session) {
    Pipeline::Callbacks callbacks;
    callbacks.frame = [this, session](const QImage& frame) { frameArrived(session, frame); };
    callbacks.endOfStream = [this] {
        const quint64 play = m_play.load();
        QMetaObject::invokeMethod(
            this, [this, play] { streamEnded(play, NotifyValue::Successful); },
            Qt::QueuedConnection);
    };
    callbacks.playError = [this](const std::string&) {
        const quint64 play = m_play.load();
        QMetaObject::invokeMethod(
            this, [this, play] { streamEnded(play, NotifyValue::Failure); }, Qt::QueuedConnection);
    };
    const bool fakeAudio = m_sinks == Sinks::Fake;
    if (m_placement == Placement::ChildProcess) {
        // A helper that ended (killed, crashed) is replaced by a new one.
        if (!m_process || !m_process->isRunning())
            m_process = PlaybackProcess::start(PlaybackProcess::helperProgram());
        if (m_process)
            return std::make_unique<ChildPipeline>(m_process, path, fakeAudio,
                                                   std::move(callbacks));
    }
    return std::make_unique<PlaybinPipeline>(path, fakeAudio, std::move(callbacks));
}

void MediaPlayer::play() {
    requireOpen();
    endPlay(NotifyValue::Superseded);
    m_pipeline->rewindIfAtEnd();
    // Counted after the rewind: an end of stream from the old run carries the old number.
    ++m_play;
    m_noticeOwed = true;
    m_pipeline->start();
}

void MediaPlayer::stop() {
    requireOpen();
    endPlay(NotifyValue::Aborted);
    m_pipeline->pause(m_openTimeout);
}

void MediaPlayer::close() {
    if (!isOpen()) return;
    endPlay(NotifyValue::Aborted);
    m_pipeline.reset();
    m_displayRect = QRect();
    hideVideo();
}

void MediaPlayer::setPosition(std::chrono::milliseconds position) {
    requireOpen();
    endPlay(NotifyValue::Aborted);
    m_pipeline->pauseAt(std::max(position, std::chrono::milliseconds(0)));
}

void MediaPlayer::rewind() { setPosition(std::chrono::milliseconds(0)); }

std::chrono::milliseconds MediaPlayer::position() const {
    return m_pipeline ? m_pipeline->position() : std::chrono::milliseconds(0);
}

qint64 MediaPlayer::helperProcessId() const {
    return m_process && m_process->isRunning() ? m_process->pid() : 0;
}

bool MediaPlayer::hasVideo() const { return m_pipeline && m_pipeline->hasVideo(); }

void MediaPlayer::setDisplayWindow(VideoSurface* surface) {
    if (surface == m_surface) return;
    if (m_surface && !m_lastFrame.isNull()) m_surface->hideVideo();
    m_surface = surface;
    showFrame();
}

void MediaPlayer::setDisplayRect(const QRect& rect) {
    if (!hasVideo()) return;
    m_displayRect = rect;
    showFrame();
}

void MediaPlayer::requireOpen() const {
    if (!isOpen()) throw PlaybackError(kNotOpen);
}

// Sends the current play's notice, if it is still owed, through the event loop.
void MediaPlayer::endPlay(NotifyValue value) {
    if (!m_noticeOwed) return;
    m_noticeOwed = false;
    const quint64 play = m_play.load();
    QMetaObject::invokeMethod(
        this, [this, play, value] { deliverNotice(play, value); }, Qt::QueuedConnection);
}

void MediaPlayer::deliverNotice(quint64 play, NotifyValue value) {
    emit notify(play == m_play.load() ? value : NotifyValue::Superseded);
}

// The end of a stream, or an error, reached the owning thread. It ends the play it was stamped
// with only if that play still runs: a stale end (the play was stopped, or replaced meanwhile)
// has had its notice already.
void MediaPlayer::streamEnded(quint64 play, NotifyValue value) {
    if (play != m_play.load() || !m_noticeOwed) return;
    m_noticeOwed = false;
    emit notify(value);
}

// On a streaming thread: keep only the newest frame, and post at most one delivery at a time,
// so a slow owning thread skips frames instead of queueing them.
void MediaPlayer::frameArrived(quint64 session, const QImage& frame) {
    {
        std::lock_guard lock(m_frameMutex);
        m_pendingFrame = frame;
        m_pendingSession = session;
        if (m_frameDeliveryPosted) return;
        m_frameDeliveryPosted = true;
    }
    QMetaObject::invokeMethod(
        this, [this] { deliverFrame(); }, Qt::QueuedConnection);
}

void MediaPlayer::deliverFrame() {
    QImage frame;
    quint64 session = 0;
    {
        std::lock_guard lock(m_frameMutex);
        frame.swap(m_pendingFrame);
        session = m_pendingSession;
        m_frameDeliveryPosted = false;
    }
    if (!isOpen() || session != m_session || frame.isNull()) return;
    m_lastFrame = frame;
    showFrame();
}

void MediaPlayer::showFrame() {
    if (m_surface && !m_lastFrame.isNull()) m_surface->showVideoFrame(m_lastFrame, m_displayRect);
}

void MediaPlayer::hideVideo() {
    if (m_surface && !m_lastFrame.isNull()) m_surface->hideVideo();
    m_lastFrame = QImage();
}

}  // namespace playback
