#pragma once

#include <QLabel>
#include <QSignalSpy>
#include <QWidget>

#include <memory>
#include <string>

#include "media/TitleMedia.h"
#include "media/VideoPanel.h"
#include "platform/playback/MediaPlayer.h"
#include "platform/widgets/PictureBox.h"

namespace mediatests {

// The title media as the film record panel holds it, on a shown window: the poster box, the
// trailer panel with its picture and caption, the two players on fake sinks (the music player
// placed as asked, the trailer player in process, as the window places them), and the trailer
// player's notice wired to MediaPlayer2Notify as the main window wires it.
//
// Members are declared so that the players go before the panel they draw on, and the title
// media before the players it uses.
struct TitleMediaRig {
    explicit TitleMediaRig(const std::string& dataDir,
                           playback::MediaPlayer::Placement musicPlacement =
                               playback::MediaPlayer::Placement::InProcess);

    // A title chosen in the title list: both halves, as the title selection calls them.
    // `title` is in Windows-1252, as the film table holds it.
    void select(const std::string& title);
    // The music player's file, relative to the working directory.
    std::string musicFile() const;
    bool posterShown() const { return Image2->isVisible(); }
    std::string caption() const { return Label95->text().toStdString(); }

    std::string dataDir;
    QWidget window;
    widgets::PictureBox* Image2;
    media::VideoPanel* Panel8;
    widgets::PictureBox* Image3;
    QLabel* Label95;
    playback::MediaPlayer MediaPlayer1;
    playback::MediaPlayer MediaPlayer2{playback::MediaPlayer::Sinks::Fake};
    QSignalSpy musicNotices{&MediaPlayer1, &playback::MediaPlayer::notify};
    QSignalSpy trailerNotices{&MediaPlayer2, &playback::MediaPlayer::notify};
    std::unique_ptr<media::TitleMedia> media;
};

// The captions of the trailer panel.
inline const std::string kTrailerAvailable = "Clique para Ver o Trailler";
inline const std::string kNoTrailer = "Não Existe Trailler Disponível";

}  // namespace mediatests
