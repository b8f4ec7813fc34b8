// What the helper process adds to a player placed in a child process: the decoders stay out of
// this process, file names reach the helper intact whatever they hold, a helper that dies or is
// missing costs one play at most, and no helper outlives its player.
#include "platform/playback/MediaPlayer.h"
#include "platform/playback/PlaybackProcess.h"
#include "tests/platform/playback/MediaFixtures.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gst/gst.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

namespace {

using fixtures::Media;
using playback::MediaPlayer;
using playback::NotifyValue;
using playback::PlaybackProcess;
using namespace std::chrono_literals;

constexpr int kGenerousMs = 10000;

bool mapsLibrary(const std::string& maps, const std::string& library) {
    std::ifstream file(maps);
    for (std::string line; std::getline(file, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

// A process that has ended and been reaped has no /proc entry; a zombie still has one.
bool processGone(qint64 pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }

class ChildProcessPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gst_init(nullptr, nullptr);
        for (const char* element : {"playbin", "appsink", "fakesink", "asfdemux", "avdec_wmav2"}) {
            GstElementFactory* factory = gst_element_factory_find(element);
            if (factory == nullptr) GTEST_SKIP() << "GStreamer element missing: " << element;
            gst_object_unref(factory);
        }
        const std::optional<std::string> music = fixtures::mediaFile(Media::Music);
        const std::optional<std::string> tune = fixtures::mediaFile(Media::Tune);
        if (!music || !tune) GTEST_SKIP() << "ffmpeg could not make the test media";
        musicFile = *music;
        tuneFile = *tune;
    }

    void TearDown() override { PlaybackProcess::setHelperProgram(PLAYBACK_HELPER_PROGRAM); }

    static NotifyValue lastNotice(const QSignalSpy& notices) {
        return notices.last().at(0).value<NotifyValue>();
    }

    // Opens `player` on `file` and plays it: success when the play's notice (the next one
    // `notices` gets) says it ran to the end.
    static ::testing::AssertionResult playsToTheEnd(MediaPlayer& player, QSignalSpy& notices,
                                                    const std::string& file) {
        const qsizetype before = notices.count();
        player.setFileName(file);
        player.open();
        player.play();
        if (!QTest::qWaitFor([&] { return notices.count() > before; }, kGenerousMs))
            return ::testing::AssertionFailure() << "no notice for the play of " << file;
        if (lastNotice(notices) != NotifyValue::Successful)
            return ::testing::AssertionFailure() << "the play of " << file << " did not end well";
        return ::testing::AssertionSuccess();
    }

    std::string musicFile;
    std::string tuneFile;
};

// The test process never plays in process before this check, so the decoder would only be
// here if the child placement let it in; the helper holds it instead.
TEST_F(ChildProcessPlayerTest, DecodersLoadInTheHelperNotInThisProcess) {
    if (mapsLibrary("/proc/self/maps", "libgstlibav"))
        GTEST_SKIP() << "an earlier test in this process played in process";
    MediaPlayer player(MediaPlayer::Sinks::Fake, MediaPlayer::Placement::ChildProcess);
    QSignalSpy notices(&player, &MediaPlayer::notify);
    ASSERT_TRUE(playsToTheEnd(player, notices, musicFile));

    EXPECT_FALSE(mapsLibrary("/proc/self/maps", "libgstlibav"));
    const qint64 helper = player.helperProcessId();
    ASSERT_NE(helper, 0);
    EXPECT_TRUE(mapsLibrary("/proc/" + std::to_string(helper) + "/maps", "libgstlibav"));
}

// Names go to the helper as bytes in a message: nothing in them is read as a separator, an
// option or a shell's word.
TEST_F(ChildProcessPlayerTest, FileNamesOfAnyBytesReachTheHelperIntact) {
    const char* const names[] = {
        "Aspas \"duplas\" e 'simples'.wma",
        "Duas\nLinhas.wma",
        "  Espaços   e acentos: Ação, Coração, Ñandú  .wma",
        "-Começa com hífen.wma",
        "$(touch comando) `eco` ; | & * ?.wma",
        "Tab\there\\barra.wma",
    };
    QTemporaryDir dir;
    MediaPlayer player(MediaPlayer::Sinks::Fake, MediaPlayer::Placement::ChildProcess);
    ASSERT_NE(player.helperProcessId(), 0);
    QSignalSpy notices(&player, &MediaPlayer::notify);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string path = dir.filePath(QString::fromUtf8(name)).toStdString();
        std::filesystem::copy_file(musicFile, path);
        EXPECT_TRUE(playsToTheEnd(player, notices, path));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), std::size(names))
        << "a name was run as a command";
}

TEST_F(ChildProcessPlayerTest, HelperKilledDuringAPlayFailsItAndTheNextOpenStartsAnother) {
    MediaPlayer player(MediaPlayer::Sinks::Fake, MediaPlayer::Placement::ChildProcess);
    QSignalSpy notices(&player, &MediaPlayer::notify);
    player.setFileName(tuneFile);
    player.open();
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.position() >= 200ms; }, kGenerousMs));
    const qint64 killed = player.helperProcessId();
    ASSERT_NE(killed, 0);
    ASSERT_EQ(kill(static_cast<pid_t>(killed), SIGKILL), 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.count() == 1; }, kGenerousMs));
    EXPECT_EQ(lastNotice(notices), NotifyValue::Failure);
    EXPECT_TRUE(QTest::qWaitFor([&] { return processGone(killed); }, kGenerousMs))
        << "the killed helper was not reaped";
    // The player stays open on the dead helper, as after an error: a play fails at once.
    EXPECT_TRUE(player.isOpen());
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.count() == 2; }, kGenerousMs));
    EXPECT_EQ(lastNotice(notices), NotifyValue::Failure);

    player.setFileName(musicFile);
    player.open();
    const qint64 replacement = player.helperProcessId();
    EXPECT_NE(replacement, 0);
    EXPECT_NE(replacement, killed);
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.count() == 3; }, kGenerousMs));
    EXPECT_EQ(lastNotice(notices), NotifyValue::Successful);
}

TEST_F(ChildProcessPlayerTest, MissingHelperPlaysInThisProcess) {
    QTemporaryDir dir;
    for (const std::string& program : {dir.filePath("filmoteca-playback").toStdString(),
                                       dir.path().toStdString(), std::string("relative/helper")}) {
        SCOPED_TRACE(program);
        PlaybackProcess::setHelperProgram(program);
        MediaPlayer player(MediaPlayer::Sinks::Fake, MediaPlayer::Placement::ChildProcess);
        EXPECT_EQ(player.helperProcessId(), 0);
        QSignalSpy notices(&player, &MediaPlayer::notify);
        EXPECT_TRUE(playsToTheEnd(player, notices, musicFile));
    }
}

// The helper ends with its player, playing or not, and is reaped before the player is gone.
TEST_F(ChildProcessPlayerTest, NoHelperOutlivesItsPlayer) {
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "playing" : "never opened");
        qint64 helper = 0;
        {
            MediaPlayer player(MediaPlayer::Sinks::Fake, MediaPlayer::Placement::ChildProcess);
            helper = player.helperProcessId();
            ASSERT_NE(helper, 0);
            if (playing) {
                player.setFileName(tuneFile);
                player.open();
                player.play();
            }
        }
        EXPECT_TRUE(processGone(helper));
    }
}

}  // namespace
