// Speed of the maintenance commands over 100,000 films, through the handlers the window runs:
// "Novo Filme" (the last film, the next free number over the whole table, a new record holding
// it), beside a reference that finds the highest of 100,000 numbers already in memory.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "bench/BenchTables.h"
#include "catalogue/Catalogue.h"
#include "maintenance/FilmEntryPanel.h"

namespace {

constexpr int kFilms = 100'000;

void BM_NovoFilme(benchmark::State& state) {
    bench::TempDir dir;
    bench::writeFilmTable(dir.path(), kFilms);
    catalogue::Catalogue catalogue(dir.path());
    QWidget window;
    double viewMode = 8;
    maintenance::FilmEntryPanel entry(&window, catalogue, viewMode);
    catalogue.Table2.open();
    for (auto _ : state) {
        entry.BitBtn7Click();
        // The new film is dropped again, so every round starts from the same table.
        catalogue.Table2.cancel();
    }
    state.counters["next"] = entry.nextNumber();
}
BENCHMARK(BM_NovoFilme)->Unit(benchmark::kMillisecond);

void BM_Reference_HighestOfNumbersInMemory(benchmark::State& state) {
    std::vector<double> numbers(kFilms);
    for (int f = 0; f < kFilms; ++f) numbers[size_t(f)] = f % 99999 + 1;
    for (auto _ : state) {
        double highest = *std::max_element(numbers.begin(), numbers.end());
        benchmark::DoNotOptimize(highest);
    }
}
BENCHMARK(BM_Reference_HighestOfNumbersInMemory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
