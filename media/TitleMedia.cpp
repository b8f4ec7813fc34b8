#include "media/TitleMedia.h"

#include <QLabel>

#include "platform/files/FileLookup.h"
#include "platform/picture/PictureLoader.h"
#include "platform/playback/MediaPlayer.h"
#include "platform/text/Windows1252.h"
#include "platform/widgets/PictureBox.h"

namespace media {
namespace {

const char* const kStartMusic = "Cantando na Chuva.wma";
const char* const kTrailerAvailable = "Clique para Ver o Trailler";
const char* const kNoTrailer = "Não Existe Trailler Disponível";
const QRect kTrailerRect{0, -40, 360, 314};

// The title followed by `extension`, in the file system's encoding; empty (a name that never
// exists) when the title could reach outside the working directory.
std::string mediaFileName(const std::string& title, const char* extension) {
    const bool plain = title != "." && title != ".." && title.find('/') == std::string::npos &&
                       title.find('\0') == std::string::npos;
    return plain ? text::windows1252ToUtf8(title) + extension : std::string();
}

}  // namespace

TitleMedia::TitleMedia(std::string dataDir, playback::MediaPlayer& MediaPlayer1,
                       playback::MediaPlayer& MediaPlayer2, widgets::PictureBox& Image2,
                       QLabel& Label95, playback::VideoSurface& Panel8)
    : m_dataDir(std::move(dataDir)),
      m_music(MediaPlayer1),
      m_trailerPlayer(MediaPlayer2),
      m_posterBox(Image2),
      m_caption(Label95),
      m_trailerPanel(Panel8) {
    m_music.setFileName(path(kStartMusic));
}

std::string TitleMedia::path(const std::string& name) const { return m_dataDir + "/" + name; }

bool TitleMedia::exists(const std::string& name) const {
    return !name.empty() && files::isExistingFile(path(name));
}

void TitleMedia::storeTitle(const std::string& title) {
    m_title = title;
    m_posterFile = mediaFileName(title, ".jpg");
    m_soundtrackFile = mediaFileName(title, ".wma");
    m_trailerFile = mediaFileName(title, ".wmv");
}

void TitleMedia::startMusic() {
    try {
        m_music.open();
    } catch (...) {
        m_musicFailedToOpen = true;
        throw;
    }
    m_musicFailedToOpen = false;
    m_music.play();
}

// Plays `file` on the music player from its beginning. When the player is open on that file
// already, a rewind on its pipeline does it; the notices are those of a stop, close, open and
// play (the running play's says Superseded), and the music is heard from its start either way.
void TitleMedia::playMusicFile(const std::string& file) {
    if (m_music.isOpen() && m_music.fileName() == file) {
        m_music.rewind();
        m_music.play();
        return;
    }
    m_music.close();
    m_music.setFileName(file);
    startMusic();
}

void TitleMedia::titleSelectionFirstHalf() {
    if (!m_musicFailedToOpen) playMusicFile(m_music.fileName());
    m_trailerPlayer.close();
}

void TitleMedia::showPoster() {
    if (!exists(m_posterFile)) {
        m_posterBox.hide();
        return;
    }
    // A file that is not a picture throws here: the box keeps its picture and visibility.
    m_posterBox.setPicture(picture::loadPicture(path(m_posterFile), m_posterBox.pixelSize()));
    m_posterBox.show();
}

void TitleMedia::setTrailerCaption() {
    m_caption.setText(QString::fromUtf8(exists(m_trailerFile) ? kTrailerAvailable : kNoTrailer));
    // The caption sizes itself to its text, as the designed label does.
    m_caption.adjustSize();
}

void TitleMedia::titleSelectionSecondHalf(const std::string& title) {
    storeTitle(title);
    showPoster();
    // The soundtrack replaces the music, or starts again when it is the music already.
    if (exists(m_soundtrackFile)) playMusicFile(path(m_soundtrackFile));
    setTrailerCaption();
}

void TitleMedia::consultationMedia(const std::string& title) {
    storeTitle(title);
    showPoster();
    setTrailerCaption();
}

void TitleMedia::soundtrackSwitch() {
    if (m_music.isOpen()) m_music.stop();
    if (exists(m_soundtrackFile)) playMusicFile(path(m_soundtrackFile));
}

void TitleMedia::posterOnly(const std::string& title) {
    m_title = title;
    m_posterFile = mediaFileName(title, ".jpg");
    showPoster();
}

void TitleMedia::Image3Click() {
    if (!exists(m_trailerFile)) return;
    // 1. The music stops until the next title selection.
    m_music.close();
    // 2. The trailer opens; a file that fails leaves the music stopped.
    m_trailerPlayer.setFileName(path(m_trailerFile));
    m_trailerPlayer.open();
    // 3. and 4. Drawn inside the trailer panel, 40 rows above its top and 41 below it.
    m_trailerPlayer.setDisplayWindow(&m_trailerPanel);
    m_trailerPlayer.setDisplayRect(kTrailerRect);
    // 5.
    m_trailerPlayer.play();
}

void TitleMedia::MediaPlayer2Notify(playback::NotifyValue value) {
    if (value == playback::NotifyValue::Superseded) return;
    m_trailerPlayer.close();
}

}  // namespace media
