// The entry of the benchmarks that build widgets: the program's artwork registered, an
// application object on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise, then
// every benchmark linked in, then what they kept for the run destroyed (atEndOfRun).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <vector>

#include "bench/WidgetsBench.h"

namespace {

std::vector<std::function<void()>>& cleanups() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void bench::atEndOfRun(std::function<void()> cleanup) { cleanups().push_back(std::move(cleanup)); }

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Q_INIT_RESOURCE(artwork);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto cleanup = cleanups().rbegin(); cleanup != cleanups().rend(); ++cleanup) (*cleanup)();
    cleanups().clear();
    return 0;
}
