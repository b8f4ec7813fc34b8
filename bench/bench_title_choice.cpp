// Speed of a title choice over 300,000 films: a click on a row of the title list, and Page
// Down in it, through the list control and the window's title selection handler, with the
// music player open and playing a real .wma (made here with ffmpeg). Each choice restarts the
// music from its beginning. Timed: the event on the list, the handler it runs and the repaint
// of the window that follows (the rest of the GUI thread's work for that choice). Beside each,
// the reference: the same choice with the music player closed because its file failed to open,
// so the handler skips the music. Then the music's part of a choice alone, and a change of
// soundtrack, which opens a new pipeline on the new file.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>

#include <memory>

#include "bench/BenchTables.h"
#include "bench/WidgetsBench.h"
#include "catalogue/Catalogue.h"
#include "catalogue/controls/DBLookupListBox.h"
#include "mainwindow/FilmotecaApplication.h"
#include "mainwindow/TQarFilme.h"
#include "media/TitleMedia.h"
#include "platform/playback/MediaPlayer.h"
#include "platform/playback/PlaybackProcess.h"

namespace {

constexpr int kFilms = 300'000;
constexpr int kNames = 30'000;
const char* const kMusic = "Cantando na Chuva.wma";
const char* const kMissingMusic = "Sem Musica.wma";

// A minute of a tone in WMA, long enough not to end during a benchmark.
bool makeMusic(const std::string& path) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i",
                            "sine=frequency=440:duration=60", "-c:a", "wmav2", "-f", "asf",
                            QString::fromStdString(path)});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

// The window started up on the big catalogue with its start-up music, shown. The folder has no
// background picture: that start-up error is dropped.
struct Window {
    bench::TempDir dir;
    bool musicMade = false;
    std::unique_ptr<mainwindow::TQarFilme> window;

    Window() {
        bench::writeWindowCatalogue(dir.path(), kFilms, kNames);
        musicMade = makeMusic(dir.file(kMusic));
        mainwindow::FilmotecaApplication::setErrorSink([](const QString&) {});
        // The music player runs its helper process, as the program does beside it.
        playback::PlaybackProcess::setHelperProgram(PLAYBACK_HELPER_PROGRAM);
        window = std::make_unique<mainwindow::TQarFilme>(dir.path(),
                                                         mainwindow::TQarFilme::Sound::Silent);
        window->show();
        mainwindow::FilmotecaApplication::runGuarded([this] { window->FormActivate(); });
        QApplication::processEvents();
    }

    catalogue::DBLookupListBox& titleList() { return *window->DBLookupListBox1; }

    // The music player open on the start-up music and playing, as after the start-up.
    bool withMusic() {
        playback::MediaPlayer& music = *window->MediaPlayer1;
        if (!music.isOpen()) {
            music.setFileName(dir.file(kMusic));
            window->titleMedia->startMusic();
        }
        return music.isPlaying();
    }

    // The music player closed because its file failed to open: the title selection skips it.
    bool withoutMusic() {
        window->MediaPlayer1->setFileName(dir.file(kMissingMusic));
        mainwindow::FilmotecaApplication::runGuarded([this] { window->titleMedia->startMusic(); });
        return !window->MediaPlayer1->isOpen();
    }
};

Window& bigWindow() { return bench::keptForTheRun<Window>(); }

void sendMouse(QWidget& widget, QEvent::Type type, const QPoint& at) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void sendKey(QWidget& widget, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A click on the fourth or the fifth row in sight, in turn: the press and the release each
// raise the list's click event, so the handler runs twice per click, as it does in the window.
void clickTitles(benchmark::State& state, Window& w) {
    catalogue::DBLookupListBox& list = w.titleList();
    w.window->catalogue->Table2.moveToRow(kFilms / 2);
    QApplication::processEvents();
    QWidget& rows = *list.viewport();
    int row = 3;
    for (auto _ : state) {
        const QPoint at(40, row * list.rowHeight() + list.rowHeight() / 2);
        sendMouse(rows, QEvent::MouseButtonPress, at);
        sendMouse(rows, QEvent::MouseButtonRelease, at);
        QApplication::processEvents();  // the repaint, and the player's notices
        row = row == 3 ? 4 : 3;
    }
}

void pageDown(benchmark::State& state, Window& w) {
    catalogue::DBLookupListBox& list = w.titleList();
    sendKey(list, Qt::Key_Home);
    QApplication::processEvents();
    for (auto _ : state) {
        sendKey(list, Qt::Key_PageDown);
        QApplication::processEvents();
        if (w.window->catalogue->Table2.currentRow() == kFilms - 1) {
            state.PauseTiming();
            sendKey(list, Qt::Key_Home);
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
}

void BM_TitleClickWithMusic(benchmark::State& state) {
    Window& w = bigWindow();
    if (!w.musicMade || !w.withMusic()) return state.SkipWithError("no music: ffmpeg or GStreamer");
    clickTitles(state, w);
    state.counters["playing"] = w.window->MediaPlayer1->isPlaying();
}
BENCHMARK(BM_TitleClickWithMusic)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Reference_TitleClickWithoutMusic(benchmark::State& state) {
    Window& w = bigWindow();
    if (!w.withoutMusic()) return state.SkipWithError("the music player did not close");
    clickTitles(state, w);
}
BENCHMARK(BM_Reference_TitleClickWithoutMusic)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TitlePageDownWithMusic(benchmark::State& state) {
    Window& w = bigWindow();
    if (!w.musicMade || !w.withMusic()) return state.SkipWithError("no music: ffmpeg or GStreamer");
    pageDown(state, w);
    state.counters["playing"] = w.window->MediaPlayer1->isPlaying();
}
BENCHMARK(BM_TitlePageDownWithMusic)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Reference_TitlePageDownWithoutMusic(benchmark::State& state) {
    Window& w = bigWindow();
    if (!w.withoutMusic()) return state.SkipWithError("the music player did not close");
    pageDown(state, w);
}
BENCHMARK(BM_Reference_TitlePageDownWithoutMusic)->Unit(benchmark::kMillisecond)->UseRealTime();

// The music's part alone: the first half of the title selection (the music starts again from
// its beginning, the trailer player closes).
void BM_MusicRestart(benchmark::State& state) {
    Window& w = bigWindow();
    if (!w.musicMade || !w.withMusic()) return state.SkipWithError("no music: ffmpeg or GStreamer");
    for (auto _ : state) {
        w.window->titleMedia->titleSelectionFirstHalf();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MusicRestart)->Unit(benchmark::kMillisecond)->UseRealTime();

// What stays on the GUI thread when the file changes: the second half of a title selection
// for two films with soundtracks in turn, each a new pipeline on its file.
void BM_SoundtrackChange(benchmark::State& state) {
    Window& w = bigWindow();
    const char* const titles[] = {"Trilha A", "Trilha B"};
    for (const char* title : titles) {
        const QString soundtrack = QString::fromStdString(w.dir.file(std::string(title) + ".wma"));
        if (!w.musicMade || (!QFile::exists(soundtrack) &&
                             !QFile::copy(QString::fromStdString(w.dir.file(kMusic)), soundtrack)))
            return state.SkipWithError("no music: ffmpeg");
    }
    if (!w.withMusic()) return state.SkipWithError("no music: GStreamer");
    int next = 0;
    for (auto _ : state) {
        w.window->titleMedia->titleSelectionSecondHalf(titles[next]);
        QApplication::processEvents();
        next = 1 - next;
    }
    state.counters["playing"] = w.window->MediaPlayer1->isPlaying();
}
BENCHMARK(BM_SoundtrackChange)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
