#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include <functional>
#include <optional>

#include "platform/picture/PictureError.h"
#include "platform/playback/PlaybackError.h"
#include "tests/media/GStreamerCheck.h"
#include "tests/media/MediaFolder.h"
#include "tests/media/TitleMediaRig.h"

namespace mediatests {
namespace {

using playback::NotifyValue;
using namespace std::chrono_literals;

constexpr int kGenerousMs = 10000;

// Titles as the film table holds them, in Windows-1252 ("Só ..." has an accented letter).
const std::string kPosterOnly = "S\xF3 Cartaz";
const std::string kNothing = "Nada";
const std::string kWithSoundtrack = "Com Trilha";
const std::string kWithTrailer = "Com Trailer";  // poster, soundtrack and trailer
const std::string kSoundOnlyTrailer = "S\xF3 Som";
const std::string kBrokenTrailer = "Trailer Quebrado";
const std::string kBrokenPoster = "Cartaz Quebrado";      // with a soundtrack and a trailer too
const std::string kBrokenSoundtrack = "Trilha Quebrada";  // with a poster
const std::string kStartMusic = "Cantando na Chuva.wma";

struct FileSpec {
    const char* name;  // UTF-8, relative to the working directory
    Kind kind;
};

const FileSpec kCatalogueFiles[] = {
    {"Só Cartaz.jpg", Kind::Poster},
    {"Com Trilha.jpg", Kind::Poster},
    {"Com Trilha.wma", Kind::Music},
    {"Com Trailer.jpg", Kind::Poster},
    {"Com Trailer.wma", Kind::Music},
    {"Com Trailer.wmv", Kind::Trailer},
    {"Só Som.wmv", Kind::AudioOnly},
    {"Trailer Quebrado.wmv", Kind::Broken},
    {"Cartaz Quebrado.jpg", Kind::NotAPicture},
    {"Cartaz Quebrado.wma", Kind::Music},
    {"Cartaz Quebrado.wmv", Kind::Trailer},
    {"Trilha Quebrada.jpg", Kind::Poster},
    {"Trilha Quebrada.wma", Kind::Broken},
    // Files that a title must never reach: the titles ".", "..", "sub/Filme" and "../Fora".
    {"..jpg", Kind::Poster},
    {"..wma", Kind::Music},
    {"..wmv", Kind::Trailer},
    {"...jpg", Kind::Poster},
    {"...wma", Kind::Music},
    {"...wmv", Kind::Trailer},
    {"sub/Filme.jpg", Kind::Poster},
    {"sub/Filme.wma", Kind::Music},
    {"sub/Filme.wmv", Kind::Trailer},
    {"../Fora.jpg", Kind::Poster},
    {"../Fora.wma", Kind::Music},
    {"../Fora.wmv", Kind::Trailer},
};

// The message `call` throws as an exception of type E; nullopt when it throws none.
template <typename E>
std::optional<std::string> failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const E& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

// Every case runs with the music player in this process and in a helper process.
class TitleMediaTest : public ::testing::TestWithParam<playback::MediaPlayer::Placement> {
protected:
    void SetUp() override {
        if (const std::string missing = missingGStreamerElement(); !missing.empty())
            GTEST_SKIP() << "GStreamer element missing: " << missing;
        for (MediaFolder* folder : {&catalogue, &catalogueWithoutMusic})
            for (const FileSpec& file : kCatalogueFiles)
                if (!folder->add(file.name, file.kind))
                    GTEST_SKIP() << "could not make the test media " << file.name;
        if (!catalogue.add(kStartMusic, Kind::Music)) GTEST_SKIP() << "no start-up music";
    }

    // A rig over the catalogue whose start-up music has started.
    std::unique_ptr<TitleMediaRig> startedRig() {
        auto rig = std::make_unique<TitleMediaRig>(catalogue.dataDir(), GetParam());
        rig->media->startMusic();
        return rig;
    }

    MediaFolder catalogue;
    MediaFolder catalogueWithoutMusic;  // "Cantando na Chuva.wma" is missing
};

bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, kGenerousMs);
}

// The music's earlier play was cut and a new one runs: it started again from its beginning.
void expectMusicStartedAgain(TitleMediaRig& rig) {
    ASSERT_TRUE(waitFor([&] { return rig.musicNotices.count() >= 1; }));
    EXPECT_EQ(rig.musicNotices.at(0).at(0).value<NotifyValue>(), NotifyValue::Superseded);
    EXPECT_TRUE(rig.MediaPlayer1.isOpen());
    EXPECT_TRUE(rig.MediaPlayer1.isPlaying());
}

// The music (a tune of some seconds) taken to 5 s and playing there.
void playMusicFromTheMiddle(TitleMediaRig& rig) {
    rig.MediaPlayer1.setPosition(5000ms);
    rig.MediaPlayer1.play();
    ASSERT_TRUE(waitFor([&] { return rig.MediaPlayer1.position() >= 5100ms; }));
    QCoreApplication::processEvents();
    rig.musicNotices.clear();
}

// The music plays from its beginning again: under way, and well before where it stood.
void expectMusicFromTheBeginning(TitleMediaRig& rig) {
    EXPECT_TRUE(rig.MediaPlayer1.isPlaying());
    ASSERT_TRUE(waitFor([&] { return rig.MediaPlayer1.position() >= 100ms; }));
    EXPECT_LT(rig.MediaPlayer1.position(), 3000ms);
}

TEST_P(TitleMediaTest, TitleSelectionShowsThePosterPlaysTheSoundtrackAndSetsTheCaption) {
    const struct {
        std::string title;
        bool poster;
        std::string music;  // the music player's file afterwards
        std::string caption;
    } cases[] = {
        {kPosterOnly, true, kStartMusic, kNoTrailer},
        {kNothing, false, kStartMusic, kNoTrailer},
        {kWithSoundtrack, true, "Com Trilha.wma", kNoTrailer},
        {kWithTrailer, true, "Com Trailer.wma", kTrailerAvailable},
        // The disk's names differ in case from the title.
        {"COM TRAILER", true, "COM TRAILER.wma", kTrailerAvailable},
        // Titles that are not plain file names have no media, though the files exist.
        {".", false, kStartMusic, kNoTrailer},
        {"..", false, kStartMusic, kNoTrailer},
        {"sub/Filme", false, kStartMusic, kNoTrailer},
        {"../Fora", false, kStartMusic, kNoTrailer},
        // Cut at its NUL byte, the name would be that of an existing poster.
        {std::string("Com Trailer.jpg\0", 16), false, kStartMusic, kNoTrailer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto rig = startedRig();
        // The poster box is on show; the caption must be set either way.
        ASSERT_TRUE(rig->posterShown());
        rig->Label95->setText("");

        rig->select(c.title);
        EXPECT_EQ(rig->posterShown(), c.poster);
        EXPECT_EQ(rig->Image2->picture().isNull(), !c.poster);
        EXPECT_EQ(rig->musicFile(), c.music);
        EXPECT_EQ(rig->caption(), c.caption);
        expectMusicStartedAgain(*rig);
    }
}

// Once a soundtrack has replaced the start-up music, it is what the next selections restart.
TEST_P(TitleMediaTest, MusicStartedAgainIsTheLastSoundtrack) {
    auto rig = startedRig();
    rig->select(kWithSoundtrack);
    rig->musicNotices.clear();
    rig->select(kNothing);
    EXPECT_EQ(rig->musicFile(), "Com Trilha.wma");
    expectMusicStartedAgain(*rig);
}

// Choosing titles one after another starts the music over each time on the player as it is:
// its file is not opened again, so the choice goes on even once the file has gone from disk.
TEST_P(TitleMediaTest, EachTitleChoiceStartsTheMusicOverWithoutReopeningIt) {
    auto rig = startedRig();
    ASSERT_NO_FATAL_FAILURE(playMusicFromTheMiddle(*rig));
    rig->select(kNothing);
    expectMusicStartedAgain(*rig);
    expectMusicFromTheBeginning(*rig);

    ASSERT_TRUE(QFile::rename(QString::fromStdString(catalogue.dataDir() + "/" + kStartMusic),
                              QString::fromStdString(catalogue.parentDir() + "/fora.wma")));
    rig->musicNotices.clear();
    constexpr int kChoices = 5;
    for (int i = 0; i < kChoices; ++i) EXPECT_NO_THROW(rig->select(i % 2 ? kNothing : kPosterOnly));
    ASSERT_TRUE(waitFor([&] { return rig->musicNotices.count() >= kChoices; }));
    for (int i = 0; i < kChoices; ++i)
        EXPECT_EQ(rig->musicNotices.at(i).at(0).value<NotifyValue>(), NotifyValue::Superseded);
    EXPECT_EQ(rig->musicFile(), kStartMusic);
    expectMusicFromTheBeginning(*rig);
}

// Music stopped by a consultation, or played to its end, starts again from its beginning too.
TEST_P(TitleMediaTest, TitleChoiceStartsStoppedOrEndedMusicOver) {
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "ended" : "stopped");
        auto rig = startedRig();
        if (ended) {
            rig->MediaPlayer1.setPosition(8500ms);  // the tune lasts 8.8 s
            rig->MediaPlayer1.play();
            ASSERT_TRUE(waitFor([&] {
                return !rig->musicNotices.isEmpty() &&
                       rig->musicNotices.last().at(0).value<NotifyValue>() ==
                           NotifyValue::Successful;
            }));
        } else {
            ASSERT_NO_FATAL_FAILURE(playMusicFromTheMiddle(*rig));
            rig->media->consultationMedia(kPosterOnly);
            rig->media->soundtrackSwitch();  // no soundtrack: the music stops where it stands
        }
        ASSERT_TRUE(rig->MediaPlayer1.isOpen());
        ASSERT_FALSE(rig->MediaPlayer1.isPlaying());
        QCoreApplication::processEvents();
        rig->musicNotices.clear();

        rig->select(kNothing);
        expectMusicFromTheBeginning(*rig);
        EXPECT_EQ(rig->musicFile(), kStartMusic);
        QTest::qWait(50);
        EXPECT_EQ(rig->musicNotices.count(), 0) << "the play before had had its notice";
    }
}

// Choosing the film whose soundtrack plays starts it over; another soundtrack replaces it.
TEST_P(TitleMediaTest, SoundtrackStartsOverOrGivesWayToAnother) {
    auto rig = startedRig();
    rig->select(kWithSoundtrack);
    ASSERT_NO_FATAL_FAILURE(playMusicFromTheMiddle(*rig));

    rig->select(kWithSoundtrack);
    EXPECT_EQ(rig->musicFile(), "Com Trilha.wma");
    expectMusicFromTheBeginning(*rig);
    // One notice per play cut short: the first half's and the second half's.
    ASSERT_TRUE(waitFor([&] { return rig->musicNotices.count() >= 2; }));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(rig->musicNotices.at(i).at(0).value<NotifyValue>(), NotifyValue::Superseded);

    ASSERT_NO_FATAL_FAILURE(playMusicFromTheMiddle(*rig));
    rig->select(kWithTrailer);
    EXPECT_EQ(rig->musicFile(), "Com Trailer.wma");
    expectMusicFromTheBeginning(*rig);
    QTest::qWait(50);
    EXPECT_EQ(rig->musicNotices.count(), 2);
}

TEST_P(TitleMediaTest, PosterThatIsNotAPictureEndsTheSelectionBeforeTheSoundtrack) {
    for (const std::string& before : {kPosterOnly, kNothing}) {
        SCOPED_TRACE(before);
        auto rig = startedRig();
        rig->select(before);
        const QImage picture = rig->Image2->picture();
        const bool shown = rig->posterShown();

        rig->media->titleSelectionFirstHalf();
        const std::optional<std::string> failure = failureOf<picture::PictureError>(
            [&] { rig->media->titleSelectionSecondHalf(kBrokenPoster); });
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->starts_with("JPEG error #")) << *failure;
        EXPECT_EQ(rig->Image2->picture(), picture);
        EXPECT_EQ(rig->posterShown(), shown);
        // Neither the soundtrack nor the caption step ran.
        EXPECT_EQ(rig->musicFile(), kStartMusic);
        EXPECT_TRUE(rig->MediaPlayer1.isPlaying());
        EXPECT_EQ(rig->caption(), kNoTrailer);
    }
}

TEST_P(TitleMediaTest, ClickWithoutATrailerDoesNothing) {
    // nullopt: no title chosen yet.
    const std::optional<std::string> titles[] = {std::nullopt, kNothing,    kPosterOnly,
                                                 "..",         "sub/Filme", "../Fora"};
    for (const auto& title : titles) {
        SCOPED_TRACE(title.value_or("(no title)"));
        auto rig = startedRig();
        if (title) rig->select(*title);
        EXPECT_NO_THROW(rig->media->Image3Click());
        EXPECT_FALSE(rig->MediaPlayer2.isOpen());
        EXPECT_TRUE(rig->MediaPlayer1.isPlaying());
        EXPECT_EQ(rig->musicFile(), kStartMusic);
    }
}

TEST_P(TitleMediaTest, TrailerPlaysInThePanelStopsTheMusicAndClosesAtItsEnd) {
    auto rig = startedRig();
    rig->select(kWithTrailer);
    rig->media->Image3Click();
    EXPECT_FALSE(rig->MediaPlayer1.isOpen());
    EXPECT_TRUE(rig->MediaPlayer2.isPlaying());
    EXPECT_EQ(rig->MediaPlayer2.displayWindow(), rig->Panel8);
    EXPECT_EQ(rig->MediaPlayer2.displayRect(), QRect(0, -40, 360, 314));
    EXPECT_TRUE(waitFor([&] { return rig->Panel8->showsVideo(); }));

    // The end-of-play notice closes the trailer player and the panel's picture shows again.
    ASSERT_TRUE(waitFor([&] { return !rig->MediaPlayer2.isOpen(); }));
    ASSERT_EQ(rig->trailerNotices.count(), 1);
    EXPECT_EQ(rig->trailerNotices.at(0).at(0).value<NotifyValue>(), NotifyValue::Successful);
    EXPECT_FALSE(rig->Panel8->showsVideo());
    EXPECT_FALSE(rig->MediaPlayer1.isOpen());  // nothing restarts the music by itself

    // The next title selection reopens the music on its last file.
    rig->select(kNothing);
    EXPECT_TRUE(rig->MediaPlayer1.isPlaying());
    EXPECT_EQ(rig->musicFile(), "Com Trailer.wma");
}

TEST_P(TitleMediaTest, TitleSelectionWhileATrailerPlaysClosesIt) {
    auto rig = startedRig();
    rig->select(kWithTrailer);
    rig->media->Image3Click();
    ASSERT_TRUE(waitFor([&] { return rig->Panel8->showsVideo(); }));

    rig->select(kPosterOnly);
    EXPECT_FALSE(rig->MediaPlayer2.isOpen());
    EXPECT_FALSE(rig->Panel8->showsVideo());
    EXPECT_TRUE(rig->MediaPlayer1.isPlaying());
    EXPECT_EQ(rig->musicFile(), "Com Trailer.wma");
}

TEST_P(TitleMediaTest, AudioOnlyTrailerPlaysItsSoundWithoutVideo) {
    auto rig = startedRig();
    rig->select(kSoundOnlyTrailer);
    EXPECT_EQ(rig->caption(), kTrailerAvailable);
    rig->media->Image3Click();
    EXPECT_TRUE(rig->MediaPlayer2.isPlaying());
    EXPECT_FALSE(rig->MediaPlayer2.hasVideo());

    bool videoShown = false;
    ASSERT_TRUE(waitFor([&] {
        videoShown = videoShown || rig->Panel8->showsVideo();
        return !rig->MediaPlayer2.isOpen();
    }));
    EXPECT_FALSE(videoShown);
    ASSERT_EQ(rig->trailerNotices.count(), 1);
    EXPECT_EQ(rig->trailerNotices.at(0).at(0).value<NotifyValue>(), NotifyValue::Successful);
}

// A second click, through the video, while the trailer plays: the trailer plays again from the
// start, and the notice of the play it cut short does not close the new one.
TEST_P(TitleMediaTest, SecondClickPlaysTheTrailerAgainFromTheStart) {
    auto rig = startedRig();
    rig->select(kWithTrailer);
    rig->media->Image3Click();
    ASSERT_TRUE(waitFor([&] { return rig->Panel8->showsVideo(); }));

    const QPoint onThePanel = rig->Panel8->mapTo(&rig->window, QPoint(180, 100));
    QTest::mouseClick(rig->window.windowHandle(), Qt::LeftButton, {}, onThePanel);
    ASSERT_TRUE(waitFor([&] { return rig->trailerNotices.count() >= 1; }));
    EXPECT_EQ(rig->trailerNotices.at(0).at(0).value<NotifyValue>(), NotifyValue::Superseded);
    EXPECT_TRUE(rig->MediaPlayer2.isOpen());

    ASSERT_TRUE(waitFor([&] { return !rig->MediaPlayer2.isOpen(); }));
    ASSERT_EQ(rig->trailerNotices.count(), 2);
    EXPECT_EQ(rig->trailerNotices.at(1).at(0).value<NotifyValue>(), NotifyValue::Successful);
    EXPECT_FALSE(rig->Panel8->showsVideo());
}

TEST_P(TitleMediaTest, TrailerThatCannotBeOpenedFailsAndLeavesTheMusicStopped) {
    auto rig = startedRig();
    rig->select(kBrokenTrailer);
    EXPECT_EQ(rig->caption(), kTrailerAvailable);  // the file exists

    EXPECT_TRUE(failureOf<playback::PlaybackError>([&] { rig->media->Image3Click(); }));
    EXPECT_FALSE(rig->MediaPlayer2.isOpen());
    EXPECT_FALSE(rig->MediaPlayer1.isOpen());

    rig->select(kNothing);
    EXPECT_TRUE(rig->MediaPlayer1.isPlaying());
    EXPECT_EQ(rig->musicFile(), kStartMusic);
}

// A missing start-up music is reported once; the catalogue stays usable and a film's
// soundtrack still plays.
TEST_P(TitleMediaTest, MissingStartMusicFailsOnceAndSoundtracksStillPlay) {
    TitleMediaRig rig(catalogueWithoutMusic.dataDir(), GetParam());
    EXPECT_TRUE(failureOf<playback::PlaybackError>([&] { rig.media->startMusic(); }));
    EXPECT_FALSE(rig.MediaPlayer1.isOpen());

    EXPECT_NO_THROW(rig.select(kPosterOnly));
    EXPECT_TRUE(rig.posterShown());
    EXPECT_EQ(rig.caption(), kNoTrailer);
    EXPECT_FALSE(rig.MediaPlayer1.isOpen());

    EXPECT_NO_THROW(rig.select(kWithSoundtrack));
    EXPECT_TRUE(rig.MediaPlayer1.isPlaying());
    EXPECT_EQ(rig.musicFile(), "Com Trilha.wma");

    // From here on the soundtrack is the music a selection starts again.
    rig.musicNotices.clear();
    EXPECT_NO_THROW(rig.select(kNothing));
    EXPECT_EQ(rig.musicFile(), "Com Trilha.wma");
    expectMusicStartedAgain(rig);
}

// A soundtrack that cannot be opened ends its selection there, once; the next selections leave
// the music closed and do the rest of their steps, until a soundtrack opens again.
TEST_P(TitleMediaTest, SoundtrackThatCannotBeOpenedFailsOnlyItsOwnSelection) {
    auto rig = startedRig();
    rig->select(kWithTrailer);
    rig->media->titleSelectionFirstHalf();
    EXPECT_TRUE(failureOf<playback::PlaybackError>(
        [&] { rig->media->titleSelectionSecondHalf(kBrokenSoundtrack); }));
    EXPECT_FALSE(rig->MediaPlayer1.isOpen());
    EXPECT_EQ(rig->caption(), kTrailerAvailable);  // the caption step did not run

    EXPECT_NO_THROW(rig->select(kNothing));
    EXPECT_FALSE(rig->MediaPlayer1.isOpen());
    EXPECT_FALSE(rig->posterShown());
    EXPECT_EQ(rig->caption(), kNoTrailer);

    EXPECT_NO_THROW(rig->select(kWithSoundtrack));
    EXPECT_TRUE(rig->MediaPlayer1.isPlaying());
    EXPECT_EQ(rig->musicFile(), "Com Trilha.wma");
}

TEST_P(TitleMediaTest, SoundtrackSwitchStopsTheMusicAndPlaysTheSoundtrackIfAny) {
    enum class Music { Playing, ClosedByTrailer, FailedToOpen };
    const struct {
        const char* name;
        Music music;
        std::string title;
        bool stoppedButOpen;  // without a soundtrack: the music player stays open, stopped
    } cases[] = {
        {"playing, soundtrack", Music::Playing, kWithSoundtrack, false},
        {"playing, none", Music::Playing, kPosterOnly, true},
        {"after a trailer, soundtrack", Music::ClosedByTrailer, kWithSoundtrack, false},
        {"after a trailer, none", Music::ClosedByTrailer, kPosterOnly, false},
        {"failed open, soundtrack", Music::FailedToOpen, kWithSoundtrack, false},
        {"failed open, none", Music::FailedToOpen, kPosterOnly, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rig = std::make_unique<TitleMediaRig>(
            c.music == Music::FailedToOpen ? catalogueWithoutMusic.dataDir() : catalogue.dataDir(),
            GetParam());
        if (c.music == Music::FailedToOpen) {
            EXPECT_THROW(rig->media->startMusic(), playback::PlaybackError);
        } else {
            rig->media->startMusic();
        }
        if (c.music == Music::ClosedByTrailer) {
            rig->select(kWithTrailer);
            rig->media->Image3Click();
            ASSERT_FALSE(rig->MediaPlayer1.isOpen());
        }

        // What a consultation by name does once it has found its film.
        rig->media->consultationMedia(c.title);
        EXPECT_NO_THROW(rig->media->soundtrackSwitch());
        const bool soundtrack = c.title == kWithSoundtrack;
        EXPECT_EQ(rig->MediaPlayer1.isPlaying(), soundtrack);
        EXPECT_EQ(rig->MediaPlayer1.isOpen(), soundtrack || c.stoppedButOpen);
        if (soundtrack) {
            EXPECT_EQ(rig->musicFile(), "Com Trilha.wma");
        }
    }
}

TEST_P(TitleMediaTest, ConsultationMediaLeavesTheMusicAlone) {
    auto rig = startedRig();
    rig->select(kPosterOnly);
    rig->musicNotices.clear();

    rig->media->consultationMedia(kWithTrailer);
    EXPECT_TRUE(rig->posterShown());
    EXPECT_EQ(rig->caption(), kTrailerAvailable);
    EXPECT_EQ(rig->musicFile(), kStartMusic);
    EXPECT_TRUE(rig->MediaPlayer1.isPlaying());

    // Nothing matched the consultation.
    rig->media->consultationMedia("");
    EXPECT_FALSE(rig->posterShown());
    EXPECT_EQ(rig->caption(), kNoTrailer);
    EXPECT_EQ(rig->musicFile(), kStartMusic);
    EXPECT_EQ(rig->musicNotices.count(), 0);  // the music was not restarted either
}

TEST_P(TitleMediaTest, PosterOnlyKeepsTheSoundtrackAndTrailerNames) {
    auto rig = startedRig();
    rig->select(kWithTrailer);

    rig->media->posterOnly(kPosterOnly);
    EXPECT_TRUE(rig->posterShown());
    EXPECT_EQ(rig->media->currentTitle(), kPosterOnly);
    EXPECT_EQ(rig->media->posterFile(), "Só Cartaz.jpg");  // the title's letters in UTF-8
    EXPECT_EQ(rig->media->soundtrackFile(), "Com Trailer.wma");
    EXPECT_EQ(rig->media->trailerFile(), "Com Trailer.wmv");
    EXPECT_EQ(rig->musicFile(), "Com Trailer.wma");

    rig->media->posterOnly(kNothing);
    EXPECT_FALSE(rig->posterShown());
    EXPECT_EQ(rig->media->trailerFile(), "Com Trailer.wmv");
}

INSTANTIATE_TEST_SUITE_P(MusicPlacements, TitleMediaTest,
                         ::testing::Values(playback::MediaPlayer::Placement::InProcess,
                                           playback::MediaPlayer::Placement::ChildProcess),
                         [](const auto& info) {
                             return info.param == playback::MediaPlayer::Placement::InProcess
                                        ? "MusicInProcess"
                                        : "MusicInChildProcess";
                         });

}  // namespace
}  // namespace mediatests
