// Speed of "Estatisticas" over 100,000 films and name lists of 30,000 names each, through the
// window's own command: the film table and the three list queries walked, the labels and the
// bars written, every bound control (title list, record panel, name selectors) told of the
// moves. Beside it two references in the same binary: the floor, every film's style read
// straight from the engine and counted; and the walk by one move per record (first(), then
// next() until the end flag), which every bound control hears.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>

#include <memory>

#include "bench/BenchTables.h"
#include "bench/WidgetsBench.h"
#include "catalogue/Catalogue.h"
#include "maintenance/StatisticsPanel.h"
#include "mainwindow/FilmotecaApplication.h"
#include "mainwindow/TQarFilme.h"
#include "platform/dbase/Table.h"

namespace {

constexpr int kFilms = 100'000;
constexpr int kNames = 30'000;

// The window started up on the big catalogue, shown. The folder has no background picture and
// no music: those start-up errors are dropped.
struct Window {
    bench::TempDir dir;
    std::unique_ptr<mainwindow::TQarFilme> window;

    Window() {
        bench::writeWindowCatalogue(dir.path(), kFilms, kNames);
        mainwindow::FilmotecaApplication::setErrorSink([](const QString&) {});
        window = std::make_unique<mainwindow::TQarFilme>(dir.path(),
                                                         mainwindow::TQarFilme::Sound::Silent);
        window->show();
        mainwindow::FilmotecaApplication::runGuarded([this] { window->FormActivate(); });
        QApplication::processEvents();
    }
};

Window& bigWindow() { return bench::keptForTheRun<Window>(); }

void BM_Statistics(benchmark::State& state) {
    Window& w = bigWindow();
    w.window->catalogue->Table2.moveToRow(kFilms / 2);
    for (auto _ : state) {
        w.window->Estatisticas2Click();
        state.PauseTiming();
        QApplication::processEvents();  // the repaint, after the command has answered
        state.ResumeTiming();
    }
    state.counters["films"] = w.window->statistics->Label82->text().toInt();
    state.counters["actors"] = w.window->statistics->Label84->text().toInt();
}
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: the floor, every film's ESTILO read through the engine and counted, no view and
// no control.
void BM_Reference_StylesReadFromEngine(benchmark::State& state) {
    Window& w = bigWindow();
    auto table = dbase::Table::open(w.dir.file("Filme.DBF"));
    const int estilo = table->fieldIndex("ESTILO");
    const std::vector<std::string> styles = bench::fifteenStyles();
    for (auto _ : state) {
        std::vector<int> counts(styles.size(), 0);
        for (dbase::RecNo recno : table->select(nullptr)) {
            std::string style = table->readField(recno, estilo);
            while (!style.empty() && style.back() == ' ') style.pop_back();
            for (size_t i = 0; i < styles.size(); ++i)
                if (style == styles[i]) {
                    ++counts[i];
                    break;
                }
        }
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_Reference_StylesReadFromEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: the walk by one move per record through the window's own views, every bound
// control told of each move.
void BM_Reference_WalkByFirstAndNext(benchmark::State& state) {
    Window& w = bigWindow();
    catalogue::Catalogue& c = *w.window->catalogue;
    const std::vector<std::string> styles = bench::fifteenStyles();
    for (auto _ : state) {
        std::vector<int> counts(styles.size(), 0);
        for (c.Table2.first(); !c.Table2.eof(); c.Table2.next()) {
            const std::string style = c.Table2.fieldText("ESTILO");
            for (size_t i = 0; i < styles.size(); ++i)
                if (style == styles[i]) {
                    ++counts[i];
                    break;
                }
        }
        int names = 0;
        for (catalogue::QueryView* query : {&c.Query1, &c.Query2, &c.Query4})
            for (query->first(); !query->eof(); query->next()) ++names;
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_Reference_WalkByFirstAndNext)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
