/*
 * Assembles the widgets first, then the TitleMedia that works on them and the two players. Trailer
 * notices and picture clicks are forwarded to it through signal connections. Tests then drive it
 * with select and read the outcome back through musicFile.
 */
#include "tests/media/TitleMediaRig.h"

namespace mediatests {

TitleMediaRig::TitleMediaRig(const std::string& dir,
                             playback::MediaPlayer::Placement musicPlacement)
    : dataDir(dir), MediaPlayer1(playback::MediaPlayer::Sinks::Fake, musicPlacement) {
    window.resize(900, 700);
    Image2 = new widgets::PictureBox(&window);
    Image2->setGeometry(508, 224, 325, 457);
    Panel8 =
        new media::VideoPanel(&window, widgets::Panel::Bevel::None, widgets::Panel::Bevel::Lowered);
    Panel8->setGeometry(72, 216, 361, 233);
    Image3 = new widgets::PictureBox(Panel8);
    Image3->setGeometry(0, 0, 361, 233);
    Label95 = new QLabel(QString::fromUtf8(kTrailerAvailable.c_str()), Panel8);
    Label95->setGeometry(24, 192, 231, 22);
    Label95->setEnabled(false);
    // The caption is stacked above Image3, so clicks on it must fall through to reach the picture.
    Label95->setAttribute(Qt::WA_TransparentForMouseEvents);
    window.show();

    media = std::make_unique<media::TitleMedia>(dataDir, MediaPlayer1, MediaPlayer2, *Image2,
                                                *Label95, *Panel8);
    // Both handlers dereference media, so it is set before either is connected.
    QObject::connect(&MediaPlayer2, &playback::MediaPlayer::notify, &window,
                     [this](playback::NotifyValue value) { media->MediaPlayer2Notify(value); });
    QObject::connect(Image3, &widgets::PictureBox::clicked, &window,
                     [this] { media->Image3Click(); });
}

void TitleMediaRig::select(const std::string& title) {
    media->titleSelectionFirstHalf();
    media->titleSelectionSecondHalf(title);
}

std::string TitleMediaRig::musicFile() const {
    const std::string& file = MediaPlayer1.fileName();
    const std::string prefix = dataDir + "/";
    // "Com Trilha.wma" under dataDir comes back as that bare name; a path elsewhere is returned
    // whole.
    return file.starts_with(prefix) ? file.substr(prefix.size()) : file;
}

}  // namespace mediatests
