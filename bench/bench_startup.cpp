// Start-up at 100,000 and 300,000 films, warm: the catalogue's files in the page cache and
// nothing of them in the process, as a new run of the program finds them. Each iteration is a
// new process (this program run again with --child), which reports how long its start-up took
// and its resident memory right after:
//   - BM_StartUpViews: the ten record views of the catalogue made and opened, as the window's
//     start-up routine opens them (the film table, the lists and their "order by nome");
//   - BM_StartUpWindow: the whole window: made, shown, its start-up routine run (background
//     picture, every view, the start-up music on a silent sink) and painted once.
// Beside them, in the same binary, the same on the sample catalogue of 52 films: the part of
// the start-up that no catalogue size changes.
//
// Catalogues: the film table of the benchmarks and lists of 30,000 actors, 5,000 directors and
// 1,000 studios, with the sample's background picture and start-up music.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/BenchTables.h"
#include "catalogue/Catalogue.h"
#include "mainwindow/FilmotecaApplication.h"
#include "mainwindow/TQarFilme.h"
#include "platform/dbase/Env.h"
#include "platform/playback/MediaPlayer.h"
#include "platform/playback/PlaybackProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---- the child: one start-up, reported on stdout as "milliseconds resident-KiB
// helper-resident-KiB" (the music player's helper process; 0 for none) ----

long residentKiB(const std::string& process = "self") {
    std::ifstream status("/proc/" + process + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

int runChild(const std::string& what, const std::string& dir, bool cached) {
    const auto start = Clock::now();
    // As the program's entry does: the orders of the lists kept between runs, here in the
    // benchmark's own folder.
    if (cached) dbase::Env::posix().setSortOrderCacheFolder(dir + "/.cache");
    if (what == "views") {
        catalogue::Catalogue catalogue(dir);
        // Each view's part on stderr, for a reader looking for where the time goes.
        for (catalogue::RecordView* view : catalogue.views()) {
            const auto before = Clock::now();
            view->open();
            std::fprintf(stderr, "%s %.1f ms\n", view->name().c_str(),
                         std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%.3f %ld 0\n", ms, residentKiB());
        return 0;
    }
    int argc = 1;
    char name[] = "filmoteca";
    char* argv[] = {name, nullptr};
    mainwindow::FilmotecaApplication app(argc, argv);
    mainwindow::FilmotecaApplication::setErrorSink([](const QString&) {});
    // The music player runs its helper process, as the program does beside it.
    playback::PlaybackProcess::setHelperProgram(PLAYBACK_HELPER_PROGRAM);
    mainwindow::TQarFilme window(dir, mainwindow::TQarFilme::Sound::Silent);
    window.show();
    mainwindow::FilmotecaApplication::runGuarded([&] { window.FormActivate(); });
    QApplication::processEvents();  // the first paint
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The helper's memory is its own process's, told apart (0 without a helper).
    const qint64 helper = window.MediaPlayer1->helperProcessId();
    std::printf("%.3f %ld %ld\n", ms, residentKiB(),
                helper != 0 ? residentKiB(std::to_string(helper)) : 0L);
    std::fflush(stdout);
    // The players and views close with the window; nothing else to wait for.
    return 0;
}

// ---- the parent ----

std::string self;

struct Catalogue {
    bench::TempDir dir;
};

const std::string& catalogueOf(int films) {
    static std::map<int, std::unique_ptr<Catalogue>> catalogues;
    auto& c = catalogues[films];
    if (!c) {
        c = std::make_unique<Catalogue>();
        const std::string sample = FILMOTECA_SAMPLE_DIR;
        if (films == 52) {
            for (const auto& entry : std::filesystem::directory_iterator(sample))
                std::filesystem::copy(entry.path(), c->dir.file(entry.path().filename().string()));
        } else {
            bench::writeMeasuredCatalogue(c->dir.path(), films);
            std::filesystem::copy(sample + "/Cantando na Chuva.wma",
                                  c->dir.file("Cantando na Chuva.wma"));
        }
    }
    return c->dir.path();
}

struct ChildReport {
    double ms = 0;
    long residentKiB = 0;
    long helperResidentKiB = 0;  // the music player's helper process
};

ChildReport runInChild(const char* what, const std::string& dir, bool cached) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(self.c_str(), self.c_str(), "--child", what, dir.c_str(),
              cached ? "cached" : "sorted", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ChildReport report;
    if (std::sscanf(text.c_str(), "%lf %ld %ld", &report.ms, &report.residentKiB,
                    &report.helperResidentKiB) != 3)
        return {};
    return report;
}

// `cached`: with the program's sort order cache (in the catalogue's own .cache folder), as a
// run after the first finds it; else every list is collated, as the first run does.
void startUp(benchmark::State& state, const char* what, int films, bool cached) {
    const std::string& dir = catalogueOf(films);
    runInChild(what, dir, cached);  // the files into the page cache, the cache filled
    ChildReport last;
    std::vector<double> times;
    for (auto _ : state) {
        last = runInChild(what, dir, cached);
        if (last.ms <= 0) {
            state.SkipWithError("the start-up failed");
            break;
        }
        state.SetIterationTime(last.ms / 1000);
        times.push_back(last.ms);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) state.counters["median_ms"] = times[times.size() / 2];
    state.counters["rss_MiB"] = static_cast<double>(last.residentKiB) / 1024;
    if (last.helperResidentKiB > 0)
        state.counters["helper_rss_MiB"] = static_cast<double>(last.helperResidentKiB) / 1024;
    std::error_code error;
    const auto filmTable = std::filesystem::file_size(dir + "/Filme.DBF", error);
    state.counters["film_table_MiB"] = error ? 0 : static_cast<double>(filmTable) / (1 << 20);
}

void BM_StartUpViews(benchmark::State& state) {
    startUp(state, "views", static_cast<int>(state.range(0)), true);
}
BENCHMARK(BM_StartUpViews)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

// The same, every list collated: the first run, or one after a list changed.
void BM_StartUpViewsSortingTheLists(benchmark::State& state) {
    startUp(state, "views", static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_StartUpViewsSortingTheLists)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

void BM_StartUpWindow(benchmark::State& state) {
    startUp(state, "window", static_cast<int>(state.range(0)), true);
}
BENCHMARK(BM_StartUpWindow)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

// Reference: the same on the sample catalogue of 52 films.
void BM_Reference_StartUpViewsSample(benchmark::State& state) { startUp(state, "views", 52, true); }
BENCHMARK(BM_Reference_StartUpViewsSample)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

void BM_Reference_StartUpWindowSample(benchmark::State& state) {
    startUp(state, "window", 52, true);
}
BENCHMARK(BM_Reference_StartUpWindowSample)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_INIT_RESOURCE(artwork);
    // A child never runs the benchmarks itself, whatever it was given.
    if (argc >= 2 && std::string(argv[1]) == "--child")
        return argc == 5 ? runChild(argv[2], argv[3], std::string(argv[4]) == "cached") : 2;
    if (argc == 4 && std::string(argv[1]) == "--write-catalogue") {
        // A catalogue folder for bench/window-startup.sh.
        std::filesystem::create_directories(argv[2]);
        bench::writeMeasuredCatalogue(argv[2], std::stoi(argv[3]));
        std::filesystem::copy(std::string(FILMOTECA_SAMPLE_DIR) + "/Cantando na Chuva.wma",
                              std::string(argv[2]) + "/Cantando na Chuva.wma",
                              std::filesystem::copy_options::overwrite_existing);
        return 0;
    }
    self = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
