// Speed of the table engine on the shapes the system uses, each beside a reference measured in
// the same binary: the physical limit (plain read() of the files), or the same work done on
// data already in memory.
//
// Each benchmark makes its tables in a temporary folder the first time it runs.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <unordered_set>

#include "bench/BenchTables.h"
#include "platform/dbase/Condition.h"
#include "platform/dbase/EqualityScan.h"
#include "platform/dbase/PosixFile.h"
#include "platform/dbase/Query.h"
#include "platform/dbase/StringConstant.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/TableContent.h"

namespace {

constexpr int kFilms = 100'000;  // as in bench::hundredThousandFilms()
constexpr int kListNames = 30'000;
constexpr int kLookups = 800'000;

const bench::FilmFiles& films() { return bench::hundredThousandFilms(); }

// Gives the file a new modification time, so the engine must read it again: what a write by
// another program looks like to it.
void touch(const std::string& path) {
    static long tick = 0;
    const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000 + ++tick, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

std::size_t readEveryFilm(const std::string& path) {
    auto table = dbase::Table::open(path);
    std::size_t bytes = 0;
    for (dbase::RecNo recno : table->select(nullptr)) {
        const dbase::Record record = table->read(recno);
        for (const auto& v : record.values) bytes += v.size();
    }
    return bytes;
}

void BM_OpenReadAllFilms_Cold(benchmark::State& state) {
    const auto& t = films();
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        touch(t.dbf);
        touch(t.dbt);
        state.ResumeTiming();
        bytes = readEveryFilm(t.dbf);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["value_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_OpenReadAllFilms_Cold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenReadAllFilms_Warm(benchmark::State& state) {
    const auto& t = films();
    readEveryFilm(t.dbf);
    for (auto _ : state) benchmark::DoNotOptimize(readEveryFilm(t.dbf));
}
BENCHMARK(BM_OpenReadAllFilms_Warm)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same walk through the interface of views (Table::readFields), which makes no string per
// value.
std::size_t readEveryFilmAsFields(const std::string& path) {
    auto table = dbase::Table::open(path);
    std::size_t bytes = 0;
    dbase::RecordFields fields;
    for (dbase::RecNo recno : table->select(nullptr)) {
        table->readFields(recno, fields);
        for (const auto& v : fields.values) bytes += v.size();
    }
    return bytes;
}

void BM_OpenReadAllFilmsAsFields_Warm(benchmark::State& state) {
    const auto& t = films();
    std::size_t bytes = readEveryFilmAsFields(t.dbf);
    for (auto _ : state) benchmark::DoNotOptimize(bytes = readEveryFilmAsFields(t.dbf));
    state.counters["value_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_OpenReadAllFilmsAsFields_Warm)->Unit(benchmark::kMillisecond)->UseRealTime();

// A reopen of the unchanged film table: the engine must not read the file again.
void BM_ReopenUnchangedFilmTable(benchmark::State& state) {
    const auto& t = films();
    readEveryFilm(t.dbf);
    for (auto _ : state) benchmark::DoNotOptimize(dbase::Table::open(t.dbf)->recordCount());
}
BENCHMARK(BM_ReopenUnchangedFilmTable)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Reference: what noticing a change costs at the least, one stat() of each file.
void BM_Reference_StatOfFilmFiles(benchmark::State& state) {
    const auto& t = films();
    struct stat st;
    for (auto _ : state) {
        benchmark::DoNotOptimize(::stat(t.dbf.c_str(), &st));
        benchmark::DoNotOptimize(::stat(t.dbt.c_str(), &st));
    }
}
BENCHMARK(BM_Reference_StatOfFilmFiles)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Reference: the bytes of both files with plain read() (page cache warm, as for the engine).
void BM_Reference_PlainReadOfFilmFiles(benchmark::State& state) {
    const auto& t = films();
    std::vector<char> buffer(1 << 20);
    std::size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (const std::string* path : {&t.dbf, &t.dbt}) {
            const int fd = ::open(path->c_str(), O_RDONLY);
            for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) total += n;
            ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["file_MB"] = static_cast<double>(total) / 1e6;
}
BENCHMARK(BM_Reference_PlainReadOfFilmFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The consultation by actor: six comparisons joined by or, over every film.
std::string actorCondition(const std::string& actor) {
    const std::string c = dbase::stringConstant(actor);
    return "ATOR1 = " + c + " or ATOR2 = " + c + " or ATOR3 = " + c + " or ATOR4 = " + c +
           " or ATOR5 = " + c + " or ATOR6 = " + c;
}

void BM_ActorOrCondition(benchmark::State& state) {
    const auto& t = films();
    auto table = dbase::Table::open(t.dbf);
    const std::string text = actorCondition(bench::name(bench::actorOf(4242, 3)));
    std::size_t found = 0;
    for (auto _ : state) {
        const auto condition = dbase::Condition::parse(text);
        found = table->select(condition.get()).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["films_found"] = static_cast<double>(found);
}
BENCHMARK(BM_ActorOrCondition)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same consultation right after another program changed the film file: the file is read
// again and the six fields' indexes are made anew.
void BM_ActorOrConditionAfterAnotherProgramWrote(benchmark::State& state) {
    const auto& t = films();
    auto table = dbase::Table::open(t.dbf);
    const auto condition =
        dbase::Condition::parse(actorCondition(bench::name(bench::actorOf(4242, 3))));
    for (auto _ : state) {
        state.PauseTiming();
        touch(t.dbf);
        state.ResumeTiming();
        benchmark::DoNotOptimize(table->select(condition.get()).size());
    }
}
BENCHMARK(BM_ActorOrConditionAfterAnotherProgramWrote)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The index of one field made anew, beside the file read again alone: the difference is the
// index.
void BM_EqualityAfterAnotherProgramWrote(benchmark::State& state) {
    const auto& t = films();
    auto table = dbase::Table::open(t.dbf);
    const auto condition = dbase::Condition::parse(
        state.range(0) ? "ATOR1 = " + dbase::stringConstant(bench::name(7)) : "TITULO = 'x'");
    for (auto _ : state) {
        state.PauseTiming();
        touch(t.dbf);
        state.ResumeTiming();
        benchmark::DoNotOptimize(table->select(condition.get()).size());
    }
}
BENCHMARK(BM_EqualityAfterAnotherProgramWrote)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The two costs a table weighs before it builds a field's index
// (TableContent::kScansBeforeIndex is about their ratio), on the film records already in
// memory: a scan of the stored bytes for one actor in the first (Arg 1) or in all six (Arg 6)
// actor fields, and the index of one actor field, or of all six, built.
std::shared_ptr<dbase::TableContent> loadFilms() {
    const auto file = dbase::PosixFile::open(films().dbf);
    return dbase::TableContent::load(*file);
}

std::vector<std::pair<int, std::string>> actorTerms(const dbase::TableContent& content, int fields,
                                                    const std::string& actor) {
    std::vector<std::pair<int, std::string>> terms;
    for (int slot = 1; slot <= fields; ++slot) {
        const std::string name = "ATOR" + std::to_string(slot);
        for (std::size_t f = 0; f < content.layout().fields.size(); ++f)
            if (content.layout().fields[f].name == name) terms.emplace_back(int(f), actor);
    }
    return terms;
}

void BM_ScanOfActorFields(benchmark::State& state) {
    const auto content = loadFilms();
    const auto terms =
        actorTerms(*content, int(state.range(0)), bench::name(bench::actorOf(4242, 3)));
    std::size_t found = 0;
    for (auto _ : state) {
        found = dbase::EqualityScan(*content, terms).run().size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["films_found"] = static_cast<double>(found);
}
BENCHMARK(BM_ScanOfActorFields)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IndexOfActorFields(benchmark::State& state) {
    std::vector<int> fields;
    for (const auto& term : actorTerms(*loadFilms(), int(state.range(0)), ""))
        fields.push_back(term.first);
    for (auto _ : state) {
        state.PauseTiming();
        auto content = loadFilms();
        state.ResumeTiming();
        content->buildIndexes(fields);
        benchmark::DoNotOptimize(content->hasIndex(fields.front()));
        state.PauseTiming();
        content.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IndexOfActorFields)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Reference_EveryFilmAfterAnotherProgramWrote(benchmark::State& state) {
    const auto& t = films();
    auto table = dbase::Table::open(t.dbf);
    for (auto _ : state) {
        state.PauseTiming();
        touch(t.dbf);
        state.ResumeTiming();
        benchmark::DoNotOptimize(table->select(nullptr).size());
    }
}
BENCHMARK(BM_Reference_EveryFilmAfterAnotherProgramWrote)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Reference: the same six comparisons over the actor names already in memory.
void BM_Reference_ActorLoopInMemory(benchmark::State& state) {
    std::vector<std::array<std::string, 6>> actors(kFilms);
    for (int f = 0; f < kFilms; ++f)
        for (int s = 0; s < 6; ++s) actors[f][s] = bench::name(bench::actorOf(f, s));
    const std::string actor = bench::name(bench::actorOf(4242, 3));
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& a : actors) found += std::find(a.begin(), a.end(), actor) != a.end();
        benchmark::DoNotOptimize(found);
    }
    state.counters["films_found"] = static_cast<double>(found);
}
BENCHMARK(BM_Reference_ActorLoopInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The names the rebuild looks up, in the order it meets them: 800,000 values over 30,000
// distinct names, so the list grows from empty to (nearly) all of them.
const std::vector<std::string>& lookupSequence() {
    static const std::vector<std::string> sequence = [] {
        std::mt19937 random(2026);
        std::uniform_int_distribution<int> pick(0, kListNames - 1);
        std::vector<std::string> s;
        s.reserve(kLookups);
        for (int i = 0; i < kLookups; ++i) s.push_back(bench::name(pick(random)));
        return s;
    }();
    return sequence;
}

// The rebuild's shape: close the list, set NOME = 'name', open, test the end flag, append when
// missing.
void BM_RebuildLookups(benchmark::State& state) {
    const auto& sequence = lookupSequence();
    bench::TempDir dir;
    std::size_t appended = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = bench::writeNameList(dir.path(), "Atores.DBF", {});
        state.ResumeTiming();
        appended = 0;
        std::unique_ptr<dbase::Table> list;
        for (const std::string& value : sequence) {
            list.reset();
            const auto condition =
                dbase::Condition::parse("NOME = " + dbase::stringConstant(value));
            list = dbase::Table::open(path);
            if (list->select(condition.get()).empty()) {
                dbase::Record record = list->blankRecord();
                record.values[0] = value;
                list->append(record);
                ++appended;
            }
        }
        list.reset();
    }
    state.counters["lookups"] = kLookups;
    state.counters["names_appended"] = static_cast<double>(appended);
}
BENCHMARK(BM_RebuildLookups)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Reference: the same lookups into a hash set in memory, no file at all.
void BM_Reference_RebuildLookupsInHashSet(benchmark::State& state) {
    const auto& sequence = lookupSequence();
    for (auto _ : state) {
        std::unordered_set<std::string> names;
        for (const std::string& value : sequence) names.insert(value);
        benchmark::DoNotOptimize(names.size());
    }
}
BENCHMARK(BM_Reference_RebuildLookupsInHashSet)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: one lookup done the naive way, reading the full 30,000-name list and comparing
// every record. The rebuild's 800,000 lookups cost about 400,000 times this (the list is half
// full on average).
void BM_Reference_NaiveRescanLookup(benchmark::State& state) {
    bench::TempDir dir;
    std::vector<std::string> names;
    for (int i = 0; i < kListNames; ++i) names.push_back(bench::name(i));
    const std::string path = bench::writeNameList(dir.path(), "Atores.DBF", names);
    const std::string wanted = bench::name(kListNames);  // missing: the scan reads to the end
    const std::size_t headerLength = 32 + 32 + 1, recordLength = 36;
    std::vector<char> buffer;
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        struct stat st;
        fstat(fd, &st);
        buffer.resize(st.st_size);
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), 0);
        ::close(fd);
        bool found = false;
        for (std::size_t at = headerLength; at + recordLength <= static_cast<std::size_t>(n);
             at += recordLength) {
            std::string_view value(buffer.data() + at + 1, recordLength - 1);
            while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
            found = found || value == wanted;
        }
        benchmark::DoNotOptimize(found);
    }
    // Seconds per lookup times the rebuild's 400,000 average-length scans.
    state.counters["rebuild_estimate_s"] =
        benchmark::Counter(2.0 / kLookups, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_Reference_NaiveRescanLookup)->Unit(benchmark::kMicrosecond)->UseRealTime();

// "order by nome" on a 30,000-name list stored in no particular order.
struct NameList {
    bench::TempDir dir;
    std::vector<std::string> names;
    NameList() {
        for (int i = 0; i < kListNames; ++i) names.push_back(bench::name(i));
        std::shuffle(names.begin(), names.end(), std::mt19937(7));
        bench::writeNameList(dir.path(), "Atores.DBF", names);
    }
};

const NameList& nameList() {
    static const NameList list;
    return list;
}

void BM_QueryOrderByNome(benchmark::State& state) {
    const auto& list = nameList();
    dbase::runQuery(list.dir.path(), "Select * from atores");  // the file read once, as at start
    for (auto _ : state) {
        auto result = dbase::runQuery(list.dir.path(), "Select * from atores order by nome");
        benchmark::DoNotOptimize(result.rows.data());
    }
}
BENCHMARK(BM_QueryOrderByNome)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: the same query without the order: what the sort adds is the difference.
void BM_Reference_QueryStoredOrder(benchmark::State& state) {
    const auto& list = nameList();
    for (auto _ : state) {
        auto result = dbase::runQuery(list.dir.path(), "Select * from atores");
        benchmark::DoNotOptimize(result.rows.data());
    }
}
BENCHMARK(BM_Reference_QueryStoredOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: a plain byte-order sort of the same names in memory.
void BM_Reference_ByteSortInMemory(benchmark::State& state) {
    const auto& list = nameList();
    for (auto _ : state) {
        std::vector<std::string> names = list.names;
        std::stable_sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_Reference_ByteSortInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
