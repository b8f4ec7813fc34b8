#pragma once

#include <string>

#include "platform/playback/NotifyValue.h"

class QLabel;

namespace playback {
class MediaPlayer;
class VideoSurface;
}  // namespace playback
namespace widgets {
class PictureBox;
}

namespace media {

// The current film's poster, soundtrack and trailer, found by its title in the working
// directory, and the two players: the music player (MediaPlayer1: the start-up music, then the
// chosen film's soundtrack) and the trailer player (MediaPlayer2: a trailer inside the trailer
// panel). Other subsystems call the operations below at fixed points of their handlers.
//
// File names are the title followed by ".jpg", ".wma" or ".wmv", by plain concatenation (the
// title's Windows-1252 text converted to the file system's UTF-8). A title holding '/' or a NUL
// byte, or equal to "." or "..", has no media file. A file exists when a file of that name (the
// exact name, else a case-insensitive match in the working directory) exists and is not a
// directory; an empty name never exists.
//
// Failures throw with the user-visible message; the window's guard shows them.
class TitleMedia {
public:
    TitleMedia(std::string dataDir, playback::MediaPlayer& MediaPlayer1,
               playback::MediaPlayer& MediaPlayer2, widgets::PictureBox& Image2, QLabel& Label95,
               playback::VideoSurface& Panel8);

    // Last step of the start-up: open the music player on its current file and play it.
    void startMusic();
    // Title selection, before the panels are switched: the current music starts again from its
    // beginning, and the trailer player closes. The music player still open on its file is
    // rewound, not reopened, so a title choice costs no new pipeline; one closed by a trailer
    // is opened again. While the music player is closed because its file failed to open, the
    // restart is skipped (a missing music file must not make every later selection fail).
    void titleSelectionFirstHalf();
    // Title selection, with the chosen film's title: poster, soundtrack, trailer caption.
    void titleSelectionSecondHalf(const std::string& title);
    // After a consultation: poster and trailer caption of the current film ("" when none).
    void consultationMedia(const std::string& title);
    // After a consultation: the music stops; the current title's soundtrack plays if it exists.
    // Stopping a closed music player is skipped, not an error.
    void soundtrackSwitch();
    // The entry panel's title: the poster only.
    void posterOnly(const std::string& title);

    // Image3Click: plays the trailer inside the trailer panel, if the trailer file exists.
    void Image3Click();
    // MediaPlayer2Notify: the trailer's play ended, failed or was cut short: the trailer player
    // closes and the panel's picture shows again. The notice of a play that a second click on
    // the panel superseded arrives after the new play has started; it is ignored, so the new
    // trailer plays on.
    void MediaPlayer2Notify(playback::NotifyValue value);

    const std::string& currentTitle() const { return m_title; }
    const std::string& posterFile() const { return m_posterFile; }
    const std::string& soundtrackFile() const { return m_soundtrackFile; }
    const std::string& trailerFile() const { return m_trailerFile; }

private:
    std::string path(const std::string& name) const;
    bool exists(const std::string& name) const;
    void storeTitle(const std::string& title);
    void showPoster();
    void playMusicFile(const std::string& file);
    void setTrailerCaption();

    std::string m_dataDir;
    playback::MediaPlayer& m_music;
    playback::MediaPlayer& m_trailerPlayer;
    widgets::PictureBox& m_posterBox;
    QLabel& m_caption;
    playback::VideoSurface& m_trailerPanel;

    std::string m_title;
    std::string m_posterFile;
    std::string m_soundtrackFile;
    std::string m_trailerFile;
    // The music player is closed because its file failed to open (not because a trailer
    // closed it): a title selection does not try to restart it.
    bool m_musicFailedToOpen = false;
};

}  // namespace media
