// Speed of filmoteca-dbf's dump over the 100,000-film table, run as a process with its output
// going to /dev/null, beside the references: cat of the same two files to /dev/null (the
// floor: reading the bytes and starting a process), the engine's own read of every film in
// this process, and python's dbfread writing the same table as CSV with python's csv module.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchTables.h"
#include "platform/dbase/Table.h"

namespace {

const bench::FilmFiles& films() { return bench::hundredThousandFilms(); }

// Runs `argv` with stdout and stderr on /dev/null; its exit status, -1 when it did not exit.
int runToDevNull(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void runEach(benchmark::State& state, const std::vector<std::string>& argv) {
    const auto& t = films();
    if (runToDevNull(argv) != 0) {  // also warms the page cache
        state.SkipWithError(("cannot run " + argv[0]).c_str());
        return;
    }
    (void)t;
    for (auto _ : state) {
        if (runToDevNull(argv) != 0) state.SkipWithError(("failed: " + argv[0]).c_str());
    }
}

void BM_DumpToDevNull(benchmark::State& state) {
    runEach(state, {FILMOTECA_DBF_TOOL, "dump", films().dbf});
}
BENCHMARK(BM_DumpToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Reference_CatToDevNull(benchmark::State& state) {
    runEach(state, {"/bin/cat", films().dbf, films().dbt});
}
BENCHMARK(BM_Reference_CatToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Reference_EngineReadAllFilms(benchmark::State& state) {
    const auto& t = films();
    for (auto _ : state) {
        auto table = dbase::Table::open(t.dbf);
        std::size_t bytes = 0;
        for (dbase::RecNo recno : table->select(nullptr)) {
            const dbase::Record record = table->read(recno);
            for (const auto& v : record.values) bytes += v.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Reference_EngineReadAllFilms)->Unit(benchmark::kMillisecond)->UseRealTime();

// Debian's python3, whose dbfread the tests use as a peer; skipped where it is missing.
constexpr const char* kPythonDump = R"(
import sys, csv, dbfread
table = dbfread.DBF(sys.argv[1], encoding='cp1252')
out = csv.writer(sys.stdout, lineterminator='\r\n')
out.writerow(table.field_names)
for record in table:
    out.writerow(record.values())
)";

void BM_Reference_PythonDbfreadCsvDump(benchmark::State& state) {
    runEach(state, {"/usr/bin/python3", "-c", kPythonDump, films().dbf});
}
BENCHMARK(BM_Reference_PythonDbfreadCsvDump)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
