#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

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
#include "tests/media/GStreamerCheck.h"

namespace mediatests {
namespace {

using mainwindow::FilmotecaApplication;
using mainwindow::TQarFilme;

constexpr int kGenerousMs = 10000;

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

    QTemporaryDir dir;
    std::vector<std::string> errors;
};

TEST_F(WindowMediaTest, StartUpMusicPlaysAndAChosenFilmsTrailerPlaysInItsPanel) {
    auto window = startedWindow();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(window->MediaPlayer1->isPlaying());
    EXPECT_EQ(musicFile(*window), "Cantando na Chuva.wma");

    chooseFilm(*window, "Cidade de Deus");
    EXPECT_TRUE(window->filmRecord->Panel1->isVisible());
    EXPECT_EQ(window->filmRecord->Label95->text(), QStringLiteral("Clique para Ver o Trailler"));

    FilmotecaApplication::runGuarded([&] { window->titleMedia->Image3Click(); });
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(window->MediaPlayer2->isOpen());
    EXPECT_FALSE(window->MediaPlayer1->isOpen());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window->filmRecord->Panel8->showsVideo(); }, kGenerousMs));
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
