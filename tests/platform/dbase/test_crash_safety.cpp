// A process killed at any instant of a write leaves every table readable, each record its old
// or its new value and every memo pointer at a whole memo. The engine's writes are recorded,
// then every prefix of them (and half of each large write) is replayed onto a copy of the
// original files, as a kill between or inside those writes would leave them.
#include <gtest/gtest.h>

#include <filesystem>

#include "DbaseTestSupport.h"
#include "platform/dbase/PosixEnv.h"
#include "platform/dbase/Table.h"

namespace {

using dbtest::FieldSpec;

struct WriteOp {
    std::string file;  // base name
    bool truncate = false;
    std::uint64_t offset = 0;
    std::string data;
};

using WriteLog = std::vector<WriteOp>;

// Passes everything to a PosixFile and notes every change it makes to the file.
class RecordingFile : public dbase::File {
public:
    RecordingFile(std::unique_ptr<dbase::File> inner, std::shared_ptr<WriteLog> log)
        : m_inner(std::move(inner)),
          m_log(std::move(log)),
          m_base(std::filesystem::path(m_inner->name()).filename()) {}
    const std::string& name() const override { return m_inner->name(); }
    bool writable() const override { return m_inner->writable(); }
    dbase::FileStamp stamp() override { return m_inner->stamp(); }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
        return m_inner->readAt(offset, buffer, n);
    }
    void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
        m_log->push_back({m_base, false, offset, std::string(static_cast<const char*>(data), n)});
        m_inner->writeAt(offset, data, n);
    }
    void truncate(std::uint64_t size) override {
        m_log->push_back({m_base, true, size, {}});
        m_inner->truncate(size);
    }
    void sync() override { m_inner->sync(); }
    bool tryLock(std::uint64_t offset, std::uint64_t length) override {
        return m_inner->tryLock(offset, length);
    }
    void unlock(std::uint64_t offset, std::uint64_t length) override {
        m_inner->unlock(offset, length);
    }

private:
    std::unique_ptr<dbase::File> m_inner;
    std::shared_ptr<WriteLog> m_log;
    std::string m_base;
};

// The real disk, every file it opens a RecordingFile writing to one log.
class RecordingEnv : public dbase::PosixEnv {
public:
    std::unique_ptr<dbase::File> open(const std::string& path) const override {
        return std::make_unique<RecordingFile>(PosixEnv::open(path), log);
    }
    const std::shared_ptr<WriteLog> log = std::make_shared<WriteLog>();
};

void apply(const WriteOp& op, const std::string& dir, std::size_t bytes) {
    const std::string path = dir + "/" + op.file;
    std::string content = dbtest::readAll(path);
    if (op.truncate) {
        content.resize(op.offset, '\0');
    } else {
        if (content.size() < op.offset + bytes) content.resize(op.offset + bytes, '\0');
        content.replace(op.offset, bytes, op.data.substr(0, bytes));
    }
    dbtest::writeAll(path, content);
}

struct Snapshot {
    std::vector<dbase::Record> records;
};

Snapshot readAllRecords(const std::string& path) {
    auto table = dbase::Table::open(path);
    Snapshot s;
    for (dbase::RecNo n = 1; n <= table->recordCount(); ++n) s.records.push_back(table->read(n));
    return s;
}

bool same(const dbase::Record& a, const dbase::Record& b) {
    return a.values == b.values && a.deleted == b.deleted;
}

struct Level {
    const char* name;
    std::uint8_t version;
    const char* memoName;
};

class CrashSafety : public ::testing::TestWithParam<Level> {};

const std::vector<FieldSpec> kFields = {{"TITULO", 'C', 10}, {"ANO", 'N', 4}, {"SINOPSE", 'M', 10}};

// The original files: three films, the first two with a memo.
void makeTable(const Level& level, const std::string& dir) {
    testsupport::TableBuilder table(level.version, 0, kFields);
    const std::string second(level.version == 0x8B ? 700 : 500, 's');
    table.addRecord({"Ran", "1985", "Primeiro"});
    table.addRecord({"Ikiru", "1952", second});
    table.addRecord({"Dersu", "1975", ""});
    table.write(dir + "/Filme.dbf", dir + "/" + level.memoName);
}

}  // namespace

TEST_P(CrashSafety, EveryPrefixOfTheWritesLeavesOldOrNewRecords) {
    dbtest::TempDir work;
    makeTable(GetParam(), work.path());
    dbtest::TempDir originals;
    for (const auto& entry : std::filesystem::directory_iterator(work.path())) {
        dbtest::copyFile(entry.path(), originals.file(entry.path().filename()));
    }
    const Snapshot before = readAllRecords(originals.file("Filme.dbf"));

    std::shared_ptr<const WriteLog> recorded;
    {
        // The Env closes (and syncs) its files when it goes, the test passing or not.
        RecordingEnv env;
        recorded = env.log;
        auto table = dbase::Table::open(work.file("Filme.dbf"), env);
        dbase::Record r = table->read(1);
        r.values[2] = std::string(1800, 'n');  // a longer memo
        r.values[0] = "Ran 2";
        table->rewrite(1, r);
        r = table->read(2);
        r.values[1] = "1953";
        r.values[2] = "curta";
        table->rewrite(2, r);
        table->markDeleted(3);
        r = table->blankRecord();
        r.values = {"Novo", "2024", std::string(600, 'a')};
        table->append(r);
        table->append(r);
    }
    const WriteLog& log = *recorded;
    const Snapshot after = readAllRecords(work.file("Filme.dbf"));
    ASSERT_EQ(after.records.size(), 5u);
    ASSERT_GT(log.size(), 8u);

    const std::size_t recordLength = 1 + 10 + 4 + 10;
    for (std::size_t k = 0; k <= log.size(); ++k) {
        // Writes of a record or less are single pwrites inside one page: they land whole.
        const bool split = k < log.size() && !log[k].truncate && log[k].data.size() > recordLength;
        for (int half = 0; half <= (split ? 1 : 0); ++half) {
            SCOPED_TRACE("after " + std::to_string(k) + " writes" +
                         (half ? " and half of the next" : ""));
            dbtest::TempDir replay;
            for (const auto& entry : std::filesystem::directory_iterator(originals.path())) {
                dbtest::copyFile(entry.path(), replay.file(entry.path().filename()));
            }
            for (std::size_t i = 0; i < k; ++i) apply(log[i], replay.path(), log[i].data.size());
            if (half) apply(log[k], replay.path(), log[k].data.size() / 2);

            Snapshot state;
            ASSERT_NO_THROW(state = readAllRecords(replay.file("Filme.dbf")));
            ASSERT_GE(state.records.size(), before.records.size());
            for (std::size_t n = 0; n < state.records.size(); ++n) {
                const bool isOld =
                    n < before.records.size() && same(state.records[n], before.records[n]);
                EXPECT_TRUE(isOld || same(state.records[n], after.records[n]))
                    << "record " << n + 1;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, CrashSafety,
                         ::testing::Values(Level{"dBase3", 0x83, "Filme.dbt"},
                                           Level{"dBase4", 0x8B, "Filme.dbt"}),
                         [](const auto& info) { return std::string(info.param.name); });
