// Speed of the consultation by name at 100,000 and 300,000 films, through the window's own
// handler: a name picked in the selector's list, the film table closed, filtered and opened
// again, the current film's media looked up, and the title list repainted over the narrowed
// view. Beside it, in the same binary, the repaint alone (the narrowed list painted again with
// nothing changed): what the handler adds is the difference.
//
// The catalogue has no music, so the handler's music step fails at once, as it does when the
// player is not open; the benchmark drops that error box.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QApplication>

#include <memory>

#include "bench/BenchTables.h"
#include "bench/WidgetsBench.h"
#include "catalogue/Catalogue.h"
#include "catalogue/controls/DBLookupListBox.h"
#include "consultation/NameConsultation.h"
#include "mainwindow/FilmotecaApplication.h"
#include "mainwindow/TQarFilme.h"

namespace {

using mainwindow::FilmotecaApplication;

// The window started up on a catalogue of `films` films, shown.
struct Window {
    bench::TempDir dir;
    std::unique_ptr<mainwindow::TQarFilme> window;

    explicit Window(int films) {
        bench::writeMeasuredCatalogue(dir.path(), films);
        window = std::make_unique<mainwindow::TQarFilme>(dir.path(),
                                                         mainwindow::TQarFilme::Sound::Silent);
        window->show();
        FilmotecaApplication::runGuarded([this] { window->FormActivate(); });
        QApplication::processEvents();
    }
};

Window& windowOf(int films) {
    // One big catalogue at a time.
    static std::unique_ptr<Window> window;
    static int filmsOfWindow = -1;
    if (filmsOfWindow < 0) {
        // The handlers' messages are not shown; the window goes before the application.
        FilmotecaApplication::setErrorSink([](const QString&) {});
        bench::atEndOfRun([] { window.reset(); });
    }
    if (filmsOfWindow != films) {
        window.reset();
        window = std::make_unique<Window>(films);
        filmsOfWindow = films;
    }
    return *window;
}

// Picks row `row` of `list` and runs the selector's handler, then lets the window repaint.
void consult(Window& w, catalogue::QueryView& list, int row) {
    list.moveToRow(row);
    FilmotecaApplication::runGuarded([&] { w.window->names->DBLookupComboBox1Click(); });
    QApplication::processEvents();
}

// Each step as another program's change leaves it (the film file's modification time moved,
// not timed), then a consultation of row (step * stride) % rows of `list`.
void consultAfterEachChange(benchmark::State& state, Window& w, catalogue::QueryView& list,
                            int stride, int rows) {
    const std::string dbf = w.dir.file("Filme.DBF");
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000 + ++step, 0}};
        utimensat(AT_FDCWD, dbf.c_str(), times, 0);
        state.ResumeTiming();
        consult(w, list, (step * stride) % rows);
    }
}

// A different name of the list at each step (about two in three stand in some films). The
// first consultations scan the actor fields' stored bytes; once those scans have cost what the
// fields' indexes do, the indexes are built and answer the rest: a long run measures mostly
// those.
void BM_ConsultationByActor(benchmark::State& state) {
    Window& w = windowOf(static_cast<int>(state.range(0)));
    w.window->names->Atores1Click();
    catalogue::QueryView& actors = w.window->catalogue->Query1;
    int step = 0;
    consult(w, actors, 0);
    for (auto _ : state) consult(w, actors, (++step * 7919) % bench::kActorPool);
    state.counters["films_listed"] = w.window->catalogue->Table2.rowCount();
}
BENCHMARK(BM_ConsultationByActor)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first consultation by actor after another program changed the film table: the file
// read again and the six actor fields scanned in their stored bytes (no index yet).
void BM_ConsultationByActorAfterAnotherProgramWrote(benchmark::State& state) {
    Window& w = windowOf(static_cast<int>(state.range(0)));
    w.window->names->Atores1Click();
    consultAfterEachChange(state, w, w.window->catalogue->Query1, 7919, bench::kActorPool);
}
BENCHMARK(BM_ConsultationByActorAfterAnotherProgramWrote)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ConsultationByDirector(benchmark::State& state) {
    Window& w = windowOf(static_cast<int>(state.range(0)));
    w.window->names->Diretores1Click();
    catalogue::QueryView& directors = w.window->catalogue->Query2;
    int step = 0;
    consult(w, directors, 0);
    for (auto _ : state) consult(w, directors, (++step * 331) % directors.rowCount());
    state.counters["films_listed"] = w.window->catalogue->Table2.rowCount();
}
BENCHMARK(BM_ConsultationByDirector)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first consultation by director after another program changed the film table: the file
// read again, one field compared.
void BM_ConsultationByDirectorAfterAnotherProgramWrote(benchmark::State& state) {
    Window& w = windowOf(static_cast<int>(state.range(0)));
    w.window->names->Diretores1Click();
    catalogue::QueryView& directors = w.window->catalogue->Query2;
    consultAfterEachChange(state, w, directors, 331, directors.rowCount());
}
BENCHMARK(BM_ConsultationByDirectorAfterAnotherProgramWrote)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A style stands in one film of sixteen: the largest narrowed views.
void BM_ConsultationByStyle(benchmark::State& state) {
    Window& w = windowOf(static_cast<int>(state.range(0)));
    w.window->names->Estilos1Click();
    catalogue::QueryView& styles = w.window->catalogue->Query3;
    int step = 0;
    consult(w, styles, 0);
    for (auto _ : state) consult(w, styles, ++step % styles.rowCount());
    state.counters["films_listed"] = w.window->catalogue->Table2.rowCount();
}
BENCHMARK(BM_ConsultationByStyle)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Reference: the narrowed title list painted again, nothing else.
void BM_Reference_TitleListRepaint(benchmark::State& state) {
    Window& w = windowOf(static_cast<int>(state.range(0)));
    w.window->names->Atores1Click();
    consult(w, w.window->catalogue->Query1, 42);
    for (auto _ : state) {
        w.window->DBLookupListBox1->viewport()->update();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Reference_TitleListRepaint)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
