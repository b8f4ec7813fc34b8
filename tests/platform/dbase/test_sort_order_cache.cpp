// "order by" through the sort order cache: a stored order is used only for the very rows it
// was made from; a changed file, a damaged or missing entry, or a folder that cannot be written
// gives the order that collating gives, never an error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbase/PosixEnv.h"
#include "platform/dbase/PtBrCollator.h"
#include "platform/dbase/Query.h"
#include "platform/dbase/SortOrderCache.h"
#include "platform/dbase/Table.h"
#include "tests/platform/dbase/test_sql_fixture.h"

namespace dbase {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kNames = {"Zilda",
                                         "\xC1lvaro",
                                         "ana",
                                         "Alberto",
                                         "Ana",
                                         "Bruno",
                                         "\xE9"
                                         "dson",
                                         "Edson",
                                         "Carla"};

std::vector<std::string> names(const ResultSet& result) {
    std::vector<std::string> out;
    for (const auto& row : result.rows) out.push_back(row.values.at(0));
    return out;
}

class SortOrderCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::writeNameList(m_dir.file("Atores.DBF"), kNames);
        m_expected = names(query(m_plain));  // collated, no cache
        m_env.setSortOrderCacheFolder(m_dir.file("cache"));
    }

    ResultSet query(Env& env) {
        return runQuery(m_dir.path(), "select * from Atores order by NOME", env);
    }
    std::vector<std::string> ordered() { return names(query(m_env)); }

    // The key the query makes for the list as it is now.
    SortOrderCache::Key keyNow() {
        const std::string path = m_dir.file("Atores.DBF");
        SortOrderCache::Key key;
        key.canonicalPath = *m_env.canonicalPath(path);
        key.stamp = *m_env.stat(path);
        key.field = 0;
        SortOrderCache::ValuesHash hash;
        auto table = Table::open(path, m_env);
        for (RecNo r : table->select(nullptr)) {
            hash.add(table->read(r).values.at(0));
            ++key.rows;
        }
        key.valuesHash = hash.value();
        key.collatorVersion = PtBrCollator::libraryVersion();
        return key;
    }

    // Stores the stored order reversed under `key`: a query that trusts the entry shows it.
    void plantReversed(const SortOrderCache::Key& key) {
        std::vector<std::uint32_t> reversed;
        for (std::uint32_t i = static_cast<std::uint32_t>(key.rows); i > 0; --i)
            reversed.push_back(i - 1);
        SortOrderCache(m_dir.file("cache"), m_env).store(key, reversed);
    }
    std::vector<std::string> reversedStoredOrder() const {
        return std::vector<std::string>(kNames.rbegin(), kNames.rend());
    }

    std::vector<fs::path> entries() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(m_dir.file("cache"))) out.push_back(e.path());
        return out;
    }

    testing::ScratchDir m_dir;
    PosixEnv m_plain;
    PosixEnv m_env;
    std::vector<std::string> m_expected;
};

TEST_F(SortOrderCacheTest, FirstRunStoresTheOrderAndTheNextUsesIt) {
    EXPECT_EQ(ordered(), m_expected);
    const auto stored = entries();
    ASSERT_EQ(stored.size(), 1u) << "one entry, no temporary file left";
    EXPECT_EQ(ordered(), m_expected);

    // The entry is what the next run reads: one planted under the same key is shown.
    plantReversed(keyNow());
    EXPECT_EQ(entries().size(), 1u);
    EXPECT_EQ(ordered(), reversedStoredOrder());
}

// Every part of the key that differs from the list as it is makes the entry a miss.
TEST_F(SortOrderCacheTest, AnEntryForOtherRowsOrAnotherFileIsIgnored) {
    const std::vector<std::pair<const char*, std::function<void(SortOrderCache::Key&)>>> changes = {
        {"size", [](auto& k) { k.stamp.size += 36; }},
        {"modification time", [](auto& k) { k.stamp.mtimeNs += 1; }},
        {"change time", [](auto& k) { k.stamp.ctimeNs -= 1; }},
        {"inode", [](auto& k) { k.stamp.inode += 1; }},
        {"values", [](auto& k) { k.valuesHash ^= 1; }},
        {"collator", [](auto& k) { k.collatorVersion += ".1"; }},
    };
    for (const auto& [what, change] : changes) {
        SortOrderCache::Key key = keyNow();
        change(key);
        plantReversed(key);
        EXPECT_EQ(ordered(), m_expected) << what;
    }
}

TEST_F(SortOrderCacheTest, AChangedListIsSortedAgain) {
    EXPECT_EQ(ordered(), m_expected);
    // Same size and count, one name changed in place, the old times put back: only the values
    // tell.
    const std::string path = m_dir.file("Atores.DBF");
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    std::vector<std::string> changed = kNames;
    changed[0] = "Aaron";
    testing::writeNameList(path, changed);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const auto expected = names(query(m_plain));
    ASSERT_NE(expected, m_expected);
    EXPECT_EQ(ordered(), expected);

    // A name added by the engine.
    {
        auto table = Table::open(path, m_env);
        Record r = table->blankRecord();
        r.values[0] = "Bia";
        table->append(r);
    }
    EXPECT_EQ(ordered(), names(query(m_plain)));
}

TEST_F(SortOrderCacheTest, ADamagedMissingOrUnwritableCacheChangesNothing) {
    EXPECT_EQ(ordered(), m_expected);
    const fs::path entry = entries().at(0);
    const auto rewrite = [&](const std::function<void(std::string&)>& damage) {
        std::ifstream in(entry, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        damage(bytes);
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
    };
    plantReversed(keyNow());
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damages = {
        {"cut short", [](std::string& b) { b.resize(b.size() - 5); }},
        {"one byte of the order changed", [](std::string& b) { b[b.size() - 12] ^= 1; }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"longer", [](std::string& b) { b += "xxxx"; }},
    };
    for (const auto& [what, damage] : damages) {
        plantReversed(keyNow());
        rewrite(damage);
        EXPECT_EQ(ordered(), m_expected) << what;
    }
    // An entry that is a folder, then none at all.
    fs::remove(entry);
    fs::create_directory(entry);
    EXPECT_EQ(ordered(), m_expected);
    fs::remove_all(m_dir.file("cache"));
    EXPECT_EQ(ordered(), m_expected);

    // A cache folder that cannot be made: a file stands where it would go.
    fs::remove_all(m_dir.file("cache"));
    std::ofstream(m_dir.file("cache")) << "not a folder";
    EXPECT_EQ(ordered(), m_expected);
    EXPECT_EQ(ordered(), m_expected);
}

}  // namespace
}  // namespace dbase
