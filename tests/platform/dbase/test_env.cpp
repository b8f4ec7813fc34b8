// The engine reaches the disk and the clock only through the Env a table is opened with: a
// test hands it its own, and the process's other tables never see it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "DbaseTestSupport.h"
#include "platform/dbase/PosixEnv.h"
#include "platform/dbase/Query.h"
#include "platform/dbase/Table.h"

namespace {

using dbtest::FieldSpec;

const std::vector<FieldSpec> kFields = {{"TITULO", 'C', 10}, {"SINOPSE", 'M', 10}};

// A dBASE III table with memo: one film, no memo text.
void writeFilmTable(const std::string& dir) {
    dbtest::DbfImage image;
    image.version = 0x83;
    image.fields = kFields;
    image.records = {dbtest::recordBytes(kFields, {"Ran", ""})};
    dbtest::writeAll(dir + "/Filme.dbf", image.bytes());
    std::string memo(512, '\0');
    memo[0] = 1;
    dbtest::writeAll(dir + "/FILME.DBT", memo);
}

// The real disk on a fixed day, noting the names it opens and the folders it lists.
class NotingEnv : public dbase::PosixEnv {
public:
    std::unique_ptr<dbase::File> open(const std::string& path) const override {
        opened.insert(std::filesystem::path(path).filename());
        return PosixEnv::open(path);
    }
    std::vector<std::string> list(const std::string& folder) const override {
        ++listings;
        return PosixEnv::list(folder);
    }
    dbase::Date today() const override { return {2001, 2, 3}; }

    mutable std::set<std::string> opened;
    mutable int listings = 0;
};

TEST(Env, TablesMemosAndDatesGoThroughTheEnvOfTheTable) {
    dbtest::TempDir dir;
    writeFilmTable(dir.path());
    NotingEnv env;
    {
        auto table = dbase::Table::open(dir.file("FILME.DBF"), env);  // found by its listing
        dbase::Record film = table->blankRecord();
        film.values = {"Ikiru", "um funcionário"};
        table->append(film);
    }
    EXPECT_EQ(env.opened, (std::set<std::string>{"Filme.dbf", "FILME.DBT"}));
    EXPECT_GE(env.listings, 1);
    const std::string header = dbtest::readAll(dir.file("Filme.dbf")).substr(0, 4);
    EXPECT_EQ(header.substr(1), std::string({101, 2, 3})) << "the Env's day as the last update";

    EXPECT_EQ(dbase::runQuery(dir.path(), "select * from filme", env).rows.size(), 2u);
    EXPECT_EQ(env.opened.size(), 2u) << "a file the Env holds open is not opened again";
}

// An Env whose disk holds nothing: the engine cannot find by itself what the real disk has.
class EmptyDiskEnv : public dbase::PosixEnv {
public:
    std::optional<dbase::FileStamp> stat(const std::string&) const override { return {}; }
    std::optional<EntryType> typeOf(const std::string&, Links) const override { return {}; }
    std::vector<std::string> list(const std::string&) const override { return {}; }
};

TEST(Env, NothingIsFoundThatTheEnvDoesNotShow) {
    dbtest::TempDir dir;
    writeFilmTable(dir.path());
    EmptyDiskEnv env;
    EXPECT_THROW(dbase::Table::open(dir.file("Filme.dbf"), env), dbase::DbfError);
    EXPECT_THROW(dbase::runQuery(dir.path(), "select * from Filme", env), dbase::DbfError);
    EXPECT_EQ(dbase::Table::open(dir.file("Filme.dbf"))->recordCount(), 1u);
}

// The engine knows which files its Tables hold open, under whatever name the lookup takes to
// the same file; a file that differs only in case is another file.
TEST(Env, AFileIsOpenWhileATableOfItLives) {
    dbtest::TempDir dir;
    writeFilmTable(dir.path());
    dbtest::copyFile(dir.file("Filme.dbf"), dir.file("filme.DBF"));
    const std::string viaLink = dir.file("atalho.dbf");
    std::filesystem::create_symlink(dir.file("Filme.dbf"), viaLink);

    EXPECT_FALSE(dbase::Table::isOpen(dir.file("Filme.dbf")));
    {
        auto table = dbase::Table::open(dir.file("Filme.dbf"));
        EXPECT_TRUE(dbase::Table::isOpen(dir.file("Filme.dbf")));
        EXPECT_TRUE(dbase::Table::isOpen(dir.file("FILME.dbf")));  // the lookup's pick
        EXPECT_TRUE(dbase::Table::isOpen(viaLink));
        EXPECT_FALSE(dbase::Table::isOpen(dir.file("filme.DBF")));
        EXPECT_FALSE(dbase::Table::isOpen(dir.file("Atores.dbf")));
        NotingEnv other;
        EXPECT_FALSE(dbase::Table::isOpen(dir.file("Filme.dbf"), other));
    }
    EXPECT_FALSE(dbase::Table::isOpen(dir.file("Filme.dbf"))) << "closed, though still cached";
    dbase::Table::emptyFile(dir.file("filme.DBF"));
    EXPECT_EQ(dbase::Table::open(dir.file("Filme.dbf"))->recordCount(), 1u);
}

}  // namespace
