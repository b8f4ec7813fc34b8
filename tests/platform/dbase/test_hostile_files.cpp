// Files an attacker or an unlucky disk could hand the engine: a memo header whose next free
// block lies past the end, memo length words past the end, a memo file that cannot be
// written, and names that lead to a FIFO, a device or a folder. Each gives a clear error or a
// sound result, with nothing written that should not be.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "DbaseTestSupport.h"
#include "platform/dbase/ByteOrder.h"
#include "platform/dbase/DbfMessages.h"
#include "platform/dbase/PosixEnv.h"
#include "platform/dbase/Table.h"

namespace {

using dbtest::FieldSpec;

const std::vector<FieldSpec> kFields = {{"TITULO", 'C', 10}, {"SINOPSE", 'M', 10}};

struct MemoForm {
    const char* name;
    std::uint8_t version;
    const char* memoName;
    std::uint32_t blockSize;
};

void PrintTo(const MemoForm& form, std::ostream* os) { *os << form.name; }

const MemoForm kForms[] = {{"dBase3", 0x83, "Filme.dbt", 512},
                           {"dBase4", 0x8B, "Filme.dbt", 512},
                           {"FoxPro", 0xF5, "Filme.fpt", 64}};

// A FoxPro memo file: the 512-byte header (next free block and block size, big-endian), then
// `texts` from block 8 on.
std::string fptImage(const std::vector<std::string>& texts) {
    std::string memo(512, '\0');
    for (const std::string& text : texts) {
        std::string block(8, '\0');
        dbase::byteOrder::putBe32(block.data(), 1);
        dbase::byteOrder::putBe32(block.data() + 4, static_cast<std::uint32_t>(text.size()));
        block += text;
        block.resize((block.size() + 63) / 64 * 64, '\0');
        memo += block;
    }
    dbase::byteOrder::putBe32(memo.data(), static_cast<std::uint32_t>(memo.size() / 64));
    memo[7] = 64;
    return memo;
}

// Filme.dbf of `form` in `dir`, two films with a memo each; returns the memo file's path.
std::string writeFilms(const MemoForm& form, const std::string& dir) {
    testsupport::TableBuilder table(form.version, 0x57, kFields);
    const std::string memoPath = dir + "/" + form.memoName;
    if (form.version == 0xF5) {
        table.addRawRecord(testsupport::recordBytes(kFields, {"Ran", "8"}));
        table.addRawRecord(testsupport::recordBytes(kFields, {"Ikiru", "9"}));
        table.write(dir + "/Filme.dbf", dir + "/unused.dbt");
        dbtest::writeAll(memoPath, fptImage({"Lear no Japao", "um funcionario"}));
    } else {
        table.addRecord({"Ran", "Lear no Japao"});
        table.addRecord({"Ikiru", "um funcionario"});
        table.write(dir + "/Filme.dbf", memoPath);
    }
    return memoPath;
}

std::uint32_t nextFreeOf(const MemoForm& form, const std::string& memo) {
    const auto* header = reinterpret_cast<const unsigned char*>(memo.data());
    return form.version == 0xF5 ? dbase::byteOrder::be32(header) : dbase::byteOrder::le32(header);
}

std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const dbase::DbfError& e) {
        return e.what();
    }
    return "(no error)";
}

class HostileMemo : public ::testing::TestWithParam<MemoForm> {};

// 40 40 40 40 in the next-free field points some terabytes past the end of the file. A write
// takes the end of the file instead (nothing points there, and the field is mended by the
// same write), never leaving a hole.
TEST_P(HostileMemo, NextFreePastTheEndIsIgnoredAndTheWriteTakesTheEnd) {
    const MemoForm& form = GetParam();
    dbtest::TempDir dir;
    const std::string memoPath = writeFilms(form, dir.path());
    std::string memo = dbtest::readAll(memoPath);
    memo.replace(0, 4, "\x40\x40\x40\x40");
    dbtest::writeAll(memoPath, memo);
    const std::uint64_t sizeBefore = memo.size();
    const auto endBlock = static_cast<std::uint32_t>(sizeBefore / form.blockSize);

    {
        auto table = dbase::Table::open(dir.file("Filme.dbf"));
        dbase::Record film = table->read(1);
        film.values[1] = "hello";
        table->rewrite(1, film);
        dbase::Record added = table->blankRecord();
        added.values = {"Dersu", "taiga"};
        table->append(added);
    }
    const std::string after = dbtest::readAll(memoPath);
    // Two texts of one block each, right at the old end.
    EXPECT_EQ(after.size(), sizeBefore + 2 * form.blockSize);
    EXPECT_EQ(nextFreeOf(form, after), endBlock + 2);
    EXPECT_EQ(after.substr(0, sizeBefore).substr(4), memo.substr(4)) << "old memos untouched";

    auto table = dbase::Table::open(dir.file("Filme.dbf"));
    EXPECT_EQ(table->read(1).values[1], "hello");
    EXPECT_EQ(table->read(2).values[1], "um funcionario");
    EXPECT_EQ(table->read(3).values[1], "taiga");
}

// The disk as PosixEnv sees it, noting the largest read the engine asks for: what it
// allocates for a memo.
class ReadNotingEnv : public dbase::PosixEnv {
public:
    class NotingFile : public dbase::File {
    public:
        NotingFile(std::unique_ptr<dbase::File> file, std::size_t& largest)
            : m_file(std::move(file)), m_largest(largest) {}
        const std::string& name() const override { return m_file->name(); }
        bool writable() const override { return m_file->writable(); }
        dbase::FileStamp stamp() override { return m_file->stamp(); }
        std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
            m_largest = std::max(m_largest, n);
            return m_file->readAt(offset, buffer, n);
        }
        void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
            m_file->writeAt(offset, data, n);
        }
        void truncate(std::uint64_t size) override { m_file->truncate(size); }
        void sync() override { m_file->sync(); }
        bool tryLock(std::uint64_t offset, std::uint64_t length) override {
            return m_file->tryLock(offset, length);
        }
        void unlock(std::uint64_t offset, std::uint64_t length) override {
            m_file->unlock(offset, length);
        }

    private:
        std::unique_ptr<dbase::File> m_file;
        std::size_t& m_largest;
    };

    std::unique_ptr<dbase::File> open(const std::string& path) const override {
        return std::make_unique<NotingFile>(PosixEnv::open(path), largestRead);
    }
    mutable std::size_t largestRead = 0;
};

// Memo 1's length word, replaced by `length` (dBASE IV: counting its 8 bytes; FoxPro: not).
void claimLength(const MemoForm& form, std::string& memo, std::uint32_t length) {
    const std::size_t at = form.version == 0xF5 ? 8 * 64 + 4 : 512 + 4;
    if (form.version == 0xF5)
        dbase::byteOrder::putBe32(memo.data() + at, length);
    else
        dbase::byteOrder::putLe32(memo.data() + at, length);
}

class MemoLength : public ::testing::TestWithParam<MemoForm> {};

// A length word of 3 MiB (more than the memo window) in a memo file of a few hundred bytes:
// the memo pointer past the end, found before anything is allocated for it.
TEST_P(MemoLength, PastTheEndIsRefusedWithoutReadingByIt) {
    const MemoForm& form = GetParam();
    dbtest::TempDir dir;
    const std::string memoPath = writeFilms(form, dir.path());
    std::string memo = dbtest::readAll(memoPath);
    claimLength(form, memo, 3u << 20);
    dbtest::writeAll(memoPath, memo);

    ReadNotingEnv env;
    auto table = dbase::Table::open(dir.file("Filme.dbf"), env);
    EXPECT_EQ(messageOf([&] { table->read(1); }),
              "Arquivo \"" + std::string(form.memoName) + "\": o memo do bloco " +
                  std::to_string(form.version == 0xF5 ? 8 : 1) + " passa do fim do arquivo");
    EXPECT_LE(env.largestRead, memo.size());
    EXPECT_EQ(table->read(2).values[1], "um funcionario");
}

// The same claim in a sparse memo file of 64 GiB (the hole a write past the end used to
// leave): the memo is read as long as it says, not as long as the rest of the file.
TEST_P(MemoLength, InsideAHugeSparseFileIsReadAsLongAsItSays) {
    const MemoForm& form = GetParam();
    dbtest::TempDir dir;
    const std::string memoPath = writeFilms(form, dir.path());
    std::string memo = dbtest::readAll(memoPath);
    constexpr std::uint32_t kClaimed = 3u << 20;
    claimLength(form, memo, kClaimed);
    dbtest::writeAll(memoPath, memo);
    ASSERT_EQ(::truncate(memoPath.c_str(), off_t{64} << 30), 0);

    ReadNotingEnv env;
    auto table = dbase::Table::open(dir.file("Filme.dbf"), env);
    const std::string text = table->read(1).values[1];
    const std::size_t textLength = form.version == 0xF5 ? kClaimed : kClaimed - 8;
    ASSERT_EQ(text.size(), textLength);
    EXPECT_EQ(text.substr(0, 13), "Lear no Japao");
    EXPECT_LE(env.largestRead, std::size_t{kClaimed} + 8);
}

INSTANTIATE_TEST_SUITE_P(Forms, HostileMemo, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Forms, MemoLength, ::testing::Values(kForms[1], kForms[2]),
                         [](const auto& info) { return std::string(info.param.name); });

// The disk with the memo files opened for reading only, as when the user may not write them.
class ReadOnlyMemoEnv : public dbase::PosixEnv {
public:
    class ReadOnlyFile : public dbase::File {
    public:
        explicit ReadOnlyFile(std::unique_ptr<dbase::File> file) : m_file(std::move(file)) {}
        const std::string& name() const override { return m_file->name(); }
        bool writable() const override { return false; }
        dbase::FileStamp stamp() override { return m_file->stamp(); }
        std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
            return m_file->readAt(offset, buffer, n);
        }
        void writeAt(std::uint64_t, const void*, std::size_t) override { refuse(); }
        void truncate(std::uint64_t) override { refuse(); }
        void sync() override {}
        bool tryLock(std::uint64_t offset, std::uint64_t length) override {
            return m_file->tryLock(offset, length);
        }
        void unlock(std::uint64_t offset, std::uint64_t length) override {
            m_file->unlock(offset, length);
        }

    private:
        [[noreturn]] void refuse() const {
            throw dbase::fileError(name(), "o arquivo é somente de leitura");
        }
        std::unique_ptr<dbase::File> m_file;
    };

    std::unique_ptr<dbase::File> open(const std::string& path) const override {
        auto file = PosixEnv::open(path);
        const std::string extension = path.substr(path.size() - 4);
        if (extension == ".dbt" || extension == ".fpt")
            return std::make_unique<ReadOnlyFile>(std::move(file));
        return file;
    }
};

// Every write that needs the memo file finds it read-only before its first byte: the
// message names the memo file, and both files stay byte for byte as they were.
TEST(ReadOnlyMemo, EveryWriteThatNeedsItIsRefusedBeforeItsFirstByte) {
    struct Write {
        const char* what;
        std::function<void(const std::string&, dbase::Env&)> run;
    };
    const Write writes[] = {{"empty", [](const std::string& path,
                                         dbase::Env& env) { dbase::Table::emptyFile(path, env); }},
                            {"append",
                             [](const std::string& path, dbase::Env& env) {
                                 auto table = dbase::Table::open(path, env);
                                 dbase::Record film = table->blankRecord();
                                 film.values = {"Dersu", "taiga"};
                                 table->append(film);
                             }},
                            {"rewrite", [](const std::string& path, dbase::Env& env) {
                                 auto table = dbase::Table::open(path, env);
                                 dbase::Record film = table->read(2);
                                 film.values[1] = "outra sinopse";
                                 table->rewrite(2, film);
                             }}};
    for (const MemoForm& form : kForms) {
        for (const Write& write : writes) {
            SCOPED_TRACE(std::string(form.name) + " " + write.what);
            dbtest::TempDir dir;
            const std::string memoPath = writeFilms(form, dir.path());
            const std::string path = dir.file("Filme.dbf");
            const std::string table = dbtest::readAll(path);
            const std::string memo = dbtest::readAll(memoPath);
            ReadOnlyMemoEnv env;
            EXPECT_EQ(
                messageOf([&] { write.run(path, env); }),
                "Arquivo \"" + std::string(form.memoName) + "\": o arquivo é somente de leitura");
            EXPECT_EQ(dbtest::readAll(path), table);
            EXPECT_EQ(dbtest::readAll(memoPath), memo);
        }
    }
}

// A level 7 driver name with more digits than any code page has (found by the fuzz target:
// the number once overflowed) names no page: the table reads as Windows-1252.
TEST(HostileHeader, DriverNameWithAHugeNumberNamesNoCodePage) {
    const std::vector<FieldSpec> fields = {{"NOME", 'C', 10}};
    for (const std::string name : {"DB1634879232", "DB99999999999999999999"}) {
        SCOPED_TRACE(name);
        testsupport::TableBuilder table(0x04, 0, fields);
        table.setDriverName(name);
        table.addRecord({"Jo\xE3o"});
        dbtest::TempDir dir;
        table.write(dir.file("Nivel7.dbf"));
        EXPECT_EQ(dbase::Table::open(dir.file("Nivel7.dbf"))->read(1).values[0], "Jo\xE3o");
    }
}

// Opens `path` for reading and writing after a few seconds unless told first: a FIFO whose
// open waits for the other end would be let go, so a wrong open fails the test instead of
// hanging it.
class FifoRescuer {
public:
    explicit FifoRescuer(std::string path)
        : m_thread([this, path = std::move(path)] {
              for (int i = 0; i < 300 && !m_done; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (m_done) return;
              const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
              if (fd >= 0) ::close(fd);
          }) {}
    ~FifoRescuer() {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

// Only regular files are opened as tables or memo files; a FIFO, a device or a folder under
// the name is refused at once, without being opened.
TEST(NotARegularFile, IsRefusedAtOnceAsTableOrMemo) {
    dbtest::TempDir dir;
    const std::string fifo = dir.file("Fifo.dbf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::mkdir(dir.file("Pasta.dbf").c_str(), 0755), 0);
    FifoRescuer rescuer(fifo);
    const auto started = std::chrono::steady_clock::now();

    for (const std::string name : {"Fifo.dbf", "Pasta.dbf"}) {
        EXPECT_EQ(messageOf([&] { dbase::Table::open(dir.file(name)); }),
                  "Arquivo \"" + name + "\": não é um arquivo comum");
    }
    for (const std::string& path : {fifo, std::string("/dev/null"), dir.file("Pasta.dbf")}) {
        EXPECT_EQ(messageOf([&] { dbase::Env::posix().open(path); }),
                  "Arquivo \"" + dbase::baseName(path) + "\": não é um arquivo comum");
    }
    // A memo file that is a FIFO is no memo file.
    testsupport::TableBuilder films(0x83, 0x57, kFields);
    films.addRecord({"Ran", ""});
    films.write(dir.file("Filme.dbf"), dir.file("unused.dbt"));
    const std::string memoFifo = dir.file("Filme.dbt");
    ASSERT_EQ(::mkfifo(memoFifo.c_str(), 0644), 0);
    FifoRescuer memoRescuer(memoFifo);
    EXPECT_EQ(messageOf([&] { dbase::Table::open(dir.file("Filme.dbf")); }),
              "Arquivo \"Filme.dbf\": arquivo de memo \"Filme.DBT\" não encontrado");

    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2))
        << "an open waited for the other end of a FIFO";
}

}  // namespace
