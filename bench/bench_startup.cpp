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

namespace {

using Clock = std::chrono::steady_clock;

// ---- the child: one start-up, reported on stdout as "milliseconds resident-KiB" ----

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

int runChild(const std::string& what, const std::string& dir) {
    const auto start = Clock::now();
    if (what == "views") {
        catalogue::Catalogue catalogue(dir);
        for (catalogue::RecordView* view : catalogue.views()) view->open();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%.3f %ld\n", ms, residentKiB());
        return 0;
    }
    int argc = 1;
    char name[] = "filmoteca";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    mainwindow::FilmotecaApplication::setErrorSink([](const QString&) {});
    mainwindow::TQarFilme window(dir, mainwindow::TQarFilme::Sound::Silent);
    window.show();
    mainwindow::FilmotecaApplication::runGuarded([&] { window.FormActivate(); });
    QApplication::processEvents();  // the first paint
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%.3f %ld\n", ms, residentKiB());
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
};

ChildReport runInChild(const char* what, const std::string& dir) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(self.c_str(), self.c_str(), "--child", what, dir.c_str(),
              static_cast<char*>(nullptr));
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
    if (std::sscanf(text.c_str(), "%lf %ld", &report.ms, &report.residentKiB) != 2) return {};
    return report;
}

void startUp(benchmark::State& state, const char* what, int films) {
    const std::string& dir = catalogueOf(films);
    runInChild(what, dir);  // the files into the page cache
    ChildReport last;
    for (auto _ : state) {
        last = runInChild(what, dir);
        if (last.ms <= 0) {
            state.SkipWithError("the start-up failed");
            break;
        }
        state.SetIterationTime(last.ms / 1000);
    }
    state.counters["rss_MiB"] = static_cast<double>(last.residentKiB) / 1024;
    std::error_code error;
    const auto filmTable = std::filesystem::file_size(dir + "/Filme.DBF", error);
    state.counters["film_table_MiB"] = error ? 0 : static_cast<double>(filmTable) / (1 << 20);
}

void BM_StartUpViews(benchmark::State& state) {
    startUp(state, "views", static_cast<int>(state.range(0)));
}
BENCHMARK(BM_StartUpViews)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

void BM_StartUpWindow(benchmark::State& state) {
    startUp(state, "window", static_cast<int>(state.range(0)));
}
BENCHMARK(BM_StartUpWindow)
    ->Arg(100'000)
    ->Arg(300'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

// Reference: the same on the sample catalogue of 52 films.
void BM_Reference_StartUpViewsSample(benchmark::State& state) { startUp(state, "views", 52); }
BENCHMARK(BM_Reference_StartUpViewsSample)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

void BM_Reference_StartUpWindowSample(benchmark::State& state) { startUp(state, "window", 52); }
BENCHMARK(BM_Reference_StartUpWindowSample)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_INIT_RESOURCE(artwork);
    if (argc == 4 && std::string(argv[1]) == "--child") return runChild(argv[2], argv[3]);
    self = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
