// Speed of the maintenance commands over 100,000 films, through the handlers the window runs:
// - "Novo Filme" (the last film, the next free number over the whole table, a new record
//   holding it), beside a reference that finds the highest of 100,000 numbers in memory;
// - "Atualização" (the name-list rebuild: 800,000 name values, about 30,000 distinct actors and
//   directors), beside a reference of the same walk over the films into in-memory hash sets.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <QPushButton>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/BenchTables.h"
#include "catalogue/Catalogue.h"
#include "maintenance/FilmEntryPanel.h"
#include "maintenance/NameListRebuild.h"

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

// A whole catalogue folder: the 100,000 films, the three name lists holding one name each
// before the rebuild, the update stamp, the country and style lists.
struct CatalogueFolder {
    bench::TempDir dir;
    CatalogueFolder() { bench::writeWindowCatalogue(dir.path(), kFilms, 1); }
};

void BM_NameListRebuild(benchmark::State& state) {
    CatalogueFolder folder;
    catalogue::Catalogue catalogue(folder.dir.path());
    for (catalogue::RecordView* view : catalogue.views()) view->open();
    double viewMode = 1;
    QWidget panel;
    QPushButton banner;
    maintenance::NameListRebuild rebuild(nullptr, catalogue, viewMode, &panel, &banner);
    for (auto _ : state) rebuild.Atualizao1Click();
    state.counters["actors"] = catalogue.Query1.rowCount();
    state.counters["directors"] = catalogue.Query2.rowCount();
}
BENCHMARK(BM_NameListRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Reference_RebuildWalkIntoHashSets(benchmark::State& state) {
    CatalogueFolder folder;
    catalogue::Catalogue catalogue(folder.dir.path());
    catalogue.Table2.open();
    std::vector<int> actorColumns;
    for (const char* actor : {"ATOR1", "ATOR2", "ATOR3", "ATOR4", "ATOR5", "ATOR6"})
        actorColumns.push_back(catalogue.Table2.fieldIndex(actor));
    const int director = catalogue.Table2.fieldIndex("DIRETOR");
    const int studio = catalogue.Table2.fieldIndex("ESTUDIO");
    for (auto _ : state) {
        std::unordered_set<std::string> actorSet, directorSet, studioSet;
        std::vector<std::string> actorList, directorList, studioList;
        auto add = [](auto& set, auto& list, std::string value) {
            if (value > " " && set.insert(value).second) list.push_back(std::move(value));
        };
        const int count = catalogue.Table2.rowCount();
        for (int row = 0; row < count; ++row) {
            for (int actor : actorColumns)
                add(actorSet, actorList, catalogue.Table2.rowText(row, actor));
            add(directorSet, directorList, catalogue.Table2.rowText(row, director));
            add(studioSet, studioList, catalogue.Table2.rowText(row, studio));
        }
        benchmark::DoNotOptimize(actorList.data());
        state.counters["actors"] = double(actorList.size());
        state.counters["directors"] = double(directorList.size());
    }
}
BENCHMARK(BM_Reference_RebuildWalkIntoHashSets)->Unit(benchmark::kMillisecond);

}  // namespace
