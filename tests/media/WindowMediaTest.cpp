#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "consultation/FilmRecordPanel.h"
#include "mainwindow/FilmotecaApplication.h"
#include "mainwindow/TQarFilme.h"
#include "media/TitleMedia.h"
#include "media/VideoPanel.h"
#include "platform/playback/MediaPlayer.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/PictureBox.h"
#include "tests/media/GStreamerCheck.h"
#include "tests/platform/picture/JpegFixtures.h"

namespace mediatests {
namespace {

using mainwindow::FilmotecaApplication;
using mainwindow::TQarFilme;

constexpr int kGenerousMs = 10000;

// Whether process `pid` has a file whose name ends in `name` open.
bool holdsOpen(qint64 pid, const std::string& name) {
    std::error_code error;
    const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if (!error && target.ends_with("/" + name)) return true;
    }
    return false;
}

// The window on a copy of the sample catalogue, silent, with the error box replaced by a list
// of the messages it would have shown.
class WindowMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = missingGStreamerElement(); !missing.empty())
            GTEST_SKIP() << "GStreamer element missing: " << missing;
        const QDir sample(FILMOTECA_SAMPLE_DIR);
        for (const QString& name : sample.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(sample.filePath(name), QDir(dir.path()).filePath(name)));
        FilmotecaApplication::setErrorSink(
            [this](const QString& message) { errors.push_back(message.toStdString()); });
    }

    void TearDown() override { FilmotecaApplication::setErrorSink(nullptr); }

    // The window shown and started up, as the program starts.
    std::unique_ptr<TQarFilme> startedWindow() {
        auto window =
            std::make_unique<TQarFilme>(dir.path().toStdString(), TQarFilme::Sound::Silent);
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->startedUp(); }, kGenerousMs));
        return window;
    }

    // A press on the title list's row of `title` (Windows-1252), as the list raises it.
    void chooseFilm(TQarFilme& window, const std::string& title) {
        ASSERT_TRUE(window.catalogue->Table2.locate("TITULO", title)) << title;
        FilmotecaApplication::runGuarded([&] { window.filmRecord->DBLookupListBox1Click(); });
    }

    std::string musicFile(const TQarFilme& window) const {
        const std::string& file = window.MediaPlayer1->fileName();
        return file.substr(file.rfind('/') + 1);
    }

    void writePicture(const char* name, const std::vector<unsigned char>& bytes) const {
        fixtures::writeFile(QDir(dir.path()).filePath(name).toStdString(), bytes);
    }

    QTemporaryDir dir;
    std::vector<std::string> errors;
};

// Each picture is decoded for its box: a background four times and a poster eight times the
// size of their boxes come out at libjpeg's 2/8 and 1/8, the boxes' own sizes. A poster of a
// few hundred bytes claiming 60000 x 60000 pixels gives the budget's message at once and the
// box keeps the poster it showed.
TEST_F(WindowMediaTest, PicturesAreDecodedForTheirBoxesAndAPosterOverTheBudgetIsRefused) {
    writePicture("Tela1.jpg", fixtures::solidJpeg(841 * 4, 689 * 4, Qt::darkRed));
    writePicture("Casablanca.jpg", fixtures::solidJpeg(325 * 8, 457 * 8, Qt::gray));
    std::vector<unsigned char> hostile = fixtures::solidJpeg(16, 16, Qt::red);
    fixtures::claimSize(hostile, 60000, 60000);
    writePicture("Psicose.jpg", hostile);

    auto window = startedWindow();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(window->Image1->picture().size(), QSize(841, 689));

    chooseFilm(*window, "Casablanca");
    EXPECT_EQ(window->filmRecord->Image2->picture().size(), QSize(325, 457));

    chooseFilm(*window, "Psicose");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Tamanho de imagem (60000 x 60000 pixels) acima do limite de 64 megapixels");
    EXPECT_EQ(window->filmRecord->Image2->picture().size(), QSize(325, 457));
}

// The music plays in a helper process, which holds its file open and ends with the window.
TEST_F(WindowMediaTest, StartUpMusicPlaysAndAChosenFilmsTrailerPlaysInItsPanel) {
    auto window = startedWindow();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(window->MediaPlayer1->isPlaying());
    EXPECT_EQ(musicFile(*window), "Cantando na Chuva.wma");
    const qint64 helper = window->MediaPlayer1->helperProcessId();
    ASSERT_NE(helper, 0) << "the music does not play in a helper process";
    EXPECT_TRUE(holdsOpen(helper, "Cantando na Chuva.wma"));

    chooseFilm(*window, "Cidade de Deus");
    EXPECT_TRUE(window->filmRecord->Panel1->isVisible());
    EXPECT_EQ(window->filmRecord->Label95->text(), QStringLiteral("Clique para Ver o Trailler"));

    FilmotecaApplication::runGuarded([&] { window->titleMedia->Image3Click(); });
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(window->MediaPlayer2->isOpen());
    EXPECT_FALSE(window->MediaPlayer1->isOpen());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window->filmRecord->Panel8->showsVideo(); }, kGenerousMs));

    window->close();
    window.reset();
    EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(helper)))
        << "the helper outlived the window";
}

TEST_F(WindowMediaTest, MissingStartUpMusicIsShownOnceAndSoundtracksStillPlay) {
    ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath("Cantando na Chuva.wma")));
    auto window = startedWindow();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(window->MediaPlayer1->isOpen());

    chooseFilm(*window, "Casablanca");  // it has a soundtrack
    EXPECT_TRUE(window->filmRecord->Panel1->isVisible());
    EXPECT_TRUE(window->MediaPlayer1->isPlaying());
    EXPECT_EQ(musicFile(*window), "Casablanca.wma");

    chooseFilm(*window, "Cidad\xE3o Kane");  // it has none: Casablanca's starts again
    EXPECT_TRUE(window->MediaPlayer1->isPlaying());
    EXPECT_EQ(musicFile(*window), "Casablanca.wma");
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace mediatests
