#include "platform/playback/MediaPlayer.h"
#include "platform/playback/PlaybackError.h"
#include "platform/playback/VideoSurface.h"
#include "tests/platform/playback/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gst/gst.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

using fixtures::Media;
using playback::MediaPlayer;
using playback::NotifyValue;
using namespace std::chrono_literals;

constexpr int kGenerousMs = 10000;

// Records what a player draws.
class RecordingSurface : public playback::VideoSurface {
public:
    void showVideoFrame(const QImage& frame, const QRect& rect) override {
        frames.push_back(frame);
        rects.push_back(rect);
    }
    void hideVideo() override { ++hides; }

    std::vector<QImage> frames;
    std::vector<QRect> rects;
    int hides = 0;
};

// The text of the PlaybackError that `call` throws ("" when it throws none).
std::string failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const playback::PlaybackError& error) {
        return error.what();
    }
    return "";
}

NotifyValue valueAt(const QSignalSpy& spy, int index) {
    return spy.at(index).at(0).value<NotifyValue>();
}

// Every case runs on a player of each placement: in this process, and in a helper process.
class MediaPlayerTest : public ::testing::TestWithParam<MediaPlayer::Placement> {
protected:
    void SetUp() override {
        if (GetParam() == MediaPlayer::Placement::ChildProcess) {
            ASSERT_NE(player.helperProcessId(), 0) << "the helper did not start";
        }
        gst_init(nullptr, nullptr);
        for (const char* element :
             {"playbin", "appsink", "fakesink", "asfdemux", "avdec_wmav2", "avdec_wmv2"}) {
            GstElementFactory* factory = gst_element_factory_find(element);
            if (factory == nullptr) GTEST_SKIP() << "GStreamer element missing: " << element;
            gst_object_unref(factory);
        }
    }

    // Opens the player on one of the media fixtures (skipping the test without ffmpeg).
    void openOn(Media media) {
        const std::optional<std::string> file = fixtures::mediaFile(media);
        if (!file) GTEST_SKIP() << "ffmpeg could not make the test media";
        player.setFileName(*file);
        player.open();
    }

    bool waitForNotices(int count) {
        return QTest::qWaitFor([&] { return notices.count() >= count; }, kGenerousMs);
    }

    // Waits until the play has gone past `position`.
    bool waitForPosition(std::chrono::milliseconds position) {
        return QTest::qWaitFor([&] { return player.position() >= position; }, kGenerousMs);
    }

    MediaPlayer player{MediaPlayer::Sinks::Fake, GetParam()};
    QSignalSpy notices{&player, &MediaPlayer::notify};
};

TEST_P(MediaPlayerTest, PlayAndStopNeedAnOpenPlayerAndCloseIsHarmless) {
    EXPECT_EQ(failureOf([&] { player.play(); }), "Dispositivo MCI não aberto");
    EXPECT_EQ(failureOf([&] { player.stop(); }), "Dispositivo MCI não aberto");
    EXPECT_EQ(failureOf([&] { player.rewind(); }), "Dispositivo MCI não aberto");
    EXPECT_EQ(failureOf([&] { player.setPosition(500ms); }), "Dispositivo MCI não aberto");
    EXPECT_EQ(player.position(), 0ms);
    EXPECT_EQ(failureOf([&] { player.close(); }), "");

    ASSERT_NO_FATAL_FAILURE(openOn(Media::Music));
    player.close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(failureOf([&] { player.play(); }), "Dispositivo MCI não aberto");
    EXPECT_EQ(notices.count(), 0);
}

// Titles hold blanks and accented letters; the file on disk may differ from the title in case.
TEST_P(MediaPlayerTest, FileIsFoundIgnoringCaseOfItsAccentedName) {
    const std::optional<std::string> file = fixtures::mediaFile(Media::Music);
    if (!file) GTEST_SKIP() << "ffmpeg could not make the test media";
    QTemporaryDir dir;
    std::filesystem::copy_file(*file, dir.filePath("O Poderoso Chefão.WMA").toStdString());

    player.setFileName(dir.filePath("o poderoso CHEFÃO.wma").toStdString());
    player.open();
    EXPECT_TRUE(player.isOpen());
    EXPECT_FALSE(player.hasVideo());
}

TEST_P(MediaPlayerTest, FailedOpenLeavesThePlayerClosedWithAText) {
    const std::optional<std::string> broken = fixtures::mediaFile(Media::Broken);
    ASSERT_TRUE(broken);
    QTemporaryDir dir;
    const std::string notFound =
        "O arquivo especificado não foi encontrado. Verifique se o caminho e o nome do arquivo "
        "estão corretos.";
    const struct {
        std::string file;
        std::string message;  // "" for GStreamer's own text, whatever it says
    } cases[] = {
        {dir.filePath("Sem Trailler.wmv").toStdString(), notFound},
        {"", notFound},
        {dir.path().toStdString(), notFound},
        {*broken, ""},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(openOn(Media::Music));  // a failed open closes what was open
        player.setFileName(c.file);
        const std::string message = failureOf([&] { player.open(); });
        if (c.message.empty()) {
            EXPECT_FALSE(message.empty()) << c.file;
            EXPECT_NE(message, notFound) << c.file;
        } else
            EXPECT_EQ(message, c.message) << c.file;
        EXPECT_FALSE(player.isOpen()) << c.file;
        EXPECT_EQ(failureOf([&] { player.play(); }), "Dispositivo MCI não aberto");
    }
}

TEST_P(MediaPlayerTest, PlayToTheEndNotifiesOnceAndTheNextPlayStartsOver) {
    ASSERT_NO_FATAL_FAILURE(openOn(Media::Music));
    player.play();
    EXPECT_EQ(notices.count(), 0) << "the notice comes through the event loop, not from play()";
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(valueAt(notices, 0), NotifyValue::Successful);
    EXPECT_TRUE(player.isOpen());

    // At the end of the file a new play goes back to the start, so it ends (and notifies) again.
    player.play();
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_EQ(valueAt(notices, 1), NotifyValue::Successful);
    player.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(notices.count(), 2);
}

TEST_P(MediaPlayerTest, VideoFramesAreDrawnAtTheDisplayRectangleUntilClose) {
    RecordingSurface surface;
    ASSERT_NO_FATAL_FAILURE(openOn(Media::Trailer));
    ASSERT_TRUE(player.hasVideo());
    EXPECT_EQ(player.displayRect(), QRect(0, 0, 160, 120));
    player.setDisplayWindow(&surface);
    const QRect rect(0, -40, 360, 314);
    player.setDisplayRect(rect);
    player.play();
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(valueAt(notices, 0), NotifyValue::Successful);

    ASSERT_FALSE(surface.frames.empty());
    EXPECT_EQ(surface.frames.back().size(), QSize(160, 120));
    // The test pattern is not one flat colour: the frame carries the picture, not a blank.
    EXPECT_NE(surface.frames.back().pixel(5, 5), surface.frames.back().pixel(155, 5));
    for (const QRect& drawnAt : surface.rects) EXPECT_EQ(drawnAt, rect);
    EXPECT_EQ(surface.hides, 0);

    player.close();
    EXPECT_EQ(surface.hides, 1);
}

TEST_P(MediaPlayerTest, AudioOnlyFilePlaysWithoutDrawingAndIgnoresTheRectangle) {
    RecordingSurface surface;
    ASSERT_NO_FATAL_FAILURE(openOn(Media::AudioOnly));
    EXPECT_FALSE(player.hasVideo());
    player.setDisplayWindow(&surface);
    player.setDisplayRect(QRect(0, -40, 360, 314));
    EXPECT_EQ(player.displayRect(), QRect());
    player.play();
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(valueAt(notices, 0), NotifyValue::Successful);
    player.close();
    EXPECT_TRUE(surface.frames.empty());
    EXPECT_EQ(surface.hides, 0);
}

TEST_P(MediaPlayerTest, StopDuringPlayAbortsItAndTheNextPlayCarriesOn) {
    ASSERT_NO_FATAL_FAILURE(openOn(Media::Trailer));
    player.play();
    player.stop();
    EXPECT_EQ(notices.count(), 0);
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(valueAt(notices, 0), NotifyValue::Aborted);
    EXPECT_TRUE(player.isOpen());

    player.play();
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_EQ(valueAt(notices, 1), NotifyValue::Successful);
    player.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(notices.count(), 2);
}

TEST_P(MediaPlayerTest, CloseDuringPlayAbortsItAndHidesTheVideo) {
    RecordingSurface surface;
    ASSERT_NO_FATAL_FAILURE(openOn(Media::Trailer));
    player.setDisplayWindow(&surface);
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !surface.frames.empty(); }, kGenerousMs));
    player.close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(surface.hides, 1);
    const std::size_t framesAtClose = surface.frames.size();

    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(valueAt(notices, 0), NotifyValue::Aborted);
    // Frames already on their way when the player closed are not drawn.
    QCoreApplication::processEvents();
    EXPECT_EQ(surface.frames.size(), framesAtClose);
}

TEST_P(MediaPlayerTest, NoticeOfAnInterruptedPlayIsToldApartFromTheNewPlay) {
    ASSERT_NO_FATAL_FAILURE(openOn(Media::Trailer));
    player.play();
    // Opening again (a second click on the trailer) interrupts the first play.
    player.open();
    player.play();
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_EQ(valueAt(notices, 0), NotifyValue::Superseded);
    EXPECT_EQ(valueAt(notices, 1), NotifyValue::Successful);

    // play() while playing supersedes the running play the same way.
    player.play();
    player.play();
    ASSERT_TRUE(waitForNotices(4));
    EXPECT_EQ(valueAt(notices, 2), NotifyValue::Superseded);
    EXPECT_EQ(valueAt(notices, 3), NotifyValue::Successful);
}

// The tune is 3 s long. A play sought to 2 s that has gone past 2.1 s, once rewound and played
// again, stands well before 1.5 s a moment later: it started over from the beginning.
TEST_P(MediaPlayerTest, RewindAfterASeekPlaysAgainFromTheBeginning) {
    ASSERT_NO_FATAL_FAILURE(openOn(Media::Tune));
    player.setPosition(2000ms);
    player.play();
    ASSERT_TRUE(waitForPosition(2100ms));

    player.rewind();
    EXPECT_LT(player.position(), 100ms);
    player.play();
    ASSERT_TRUE(waitForPosition(100ms));
    EXPECT_LT(player.position(), 1500ms);
    EXPECT_TRUE(player.isPlaying());
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(valueAt(notices, 0), NotifyValue::Superseded);
}

// Every rewind and play is one play with one notice; only the last one runs on.
TEST_P(MediaPlayerTest, RepeatedRewindsGiveOneNoticePerPlay) {
    ASSERT_NO_FATAL_FAILURE(openOn(Media::Tune));
    player.play();
    constexpr int kRestarts = 20;
    for (int i = 0; i < kRestarts; ++i) {
        player.rewind();
        player.play();
    }
    ASSERT_TRUE(waitForNotices(kRestarts));
    for (int i = 0; i < kRestarts; ++i) EXPECT_EQ(valueAt(notices, i), NotifyValue::Superseded);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_LT(player.position(), 1500ms);

    player.stop();
    ASSERT_TRUE(waitForNotices(kRestarts + 1));
    EXPECT_EQ(valueAt(notices, kRestarts), NotifyValue::Aborted);
    QTest::qWait(100);
    EXPECT_EQ(notices.count(), kRestarts + 1);
}

// A rewind stops like stop(): a running play ends with Aborted, the player stays open at the
// beginning and does not move until the next play, which starts from there, whether the
// player was playing, stopped in the middle or had played to the end.
TEST_P(MediaPlayerTest, RewindStopsAtTheBeginningFromAnyState) {
    enum class Before { Playing, Stopped, Ended };
    const struct {
        const char* name;
        Before before;
        NotifyValue notice;  // how the play before the rewind ended
    } cases[] = {
        {"playing", Before::Playing, NotifyValue::Aborted},
        {"stopped in the middle", Before::Stopped, NotifyValue::Aborted},
        {"played to the end", Before::Ended, NotifyValue::Successful},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        ASSERT_NO_FATAL_FAILURE(openOn(Media::Tune));
        if (c.before == Before::Ended) player.setPosition(2700ms);
        player.play();
        if (c.before == Before::Ended) {
            ASSERT_TRUE(waitForNotices(1));
        } else {
            ASSERT_TRUE(waitForPosition(300ms));
        }
        if (c.before == Before::Stopped) player.stop();

        player.rewind();
        EXPECT_TRUE(player.isOpen());
        EXPECT_FALSE(player.isPlaying());
        ASSERT_TRUE(waitForNotices(1));
        EXPECT_EQ(valueAt(notices, 0), c.notice);
        QTest::qWait(300);
        EXPECT_LT(player.position(), 100ms) << "a rewound player waits for play()";
        EXPECT_EQ(notices.count(), 1);

        player.play();
        ASSERT_TRUE(waitForPosition(200ms));
        EXPECT_LT(player.position(), 1500ms);
        player.close();
        ASSERT_TRUE(waitForNotices(2));
        EXPECT_EQ(valueAt(notices, 1), NotifyValue::Aborted);
    }
}

// The rewind keeps what the open set up: the video's display rectangle stays where it was put.
TEST_P(MediaPlayerTest, RewindKeepsTheVideoWhereItIsDrawn) {
    RecordingSurface surface;
    ASSERT_NO_FATAL_FAILURE(openOn(Media::Trailer));
    player.setDisplayWindow(&surface);
    const QRect rect(0, -40, 360, 314);
    player.setDisplayRect(rect);
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !surface.frames.empty(); }, kGenerousMs));
    player.rewind();
    player.play();
    EXPECT_EQ(player.displayRect(), rect);
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_EQ(valueAt(notices, 0), NotifyValue::Superseded);
    EXPECT_EQ(valueAt(notices, 1), NotifyValue::Successful);
    for (const QRect& drawnAt : surface.rects) EXPECT_EQ(drawnAt, rect);
    EXPECT_EQ(surface.hides, 0);
}

INSTANTIATE_TEST_SUITE_P(Placements, MediaPlayerTest,
                         ::testing::Values(MediaPlayer::Placement::InProcess,
                                           MediaPlayer::Placement::ChildProcess),
                         [](const auto& info) {
                             return info.param == MediaPlayer::Placement::InProcess
                                        ? "InProcess"
                                        : "ChildProcess";
                         });

}  // namespace
