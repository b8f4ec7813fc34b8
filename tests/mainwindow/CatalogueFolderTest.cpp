// The rule that picks the catalogue folder at start: a named folder, the working directory, or
// the home folder's copy of the sample, and what each refusal leaves on disk (nothing).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "mainwindow/CatalogueFolder.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using mainwindow::CatalogueFolder;
using mainwindow::CatalogueFolderError;

// Makes the parent folders first, so a test can name a file in a folder that does not exist yet.
// An existing file is replaced whole, and the temporary stream closes at the end of the statement,
// so the bytes can be read back at once.
void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every file of a folder and its bytes; what a refusal must leave as it was.
std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    // A missing folder gives the same empty map as an empty one; the iterator below would throw on
    // it.
    if (!fs::exists(dir)) return files;
    // Keys are relative to the folder, so the sample and its copy can be compared directly.
    // Subfolders are entered too, so even an empty folder left behind changes the map.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files[fs::relative(entry.path(), dir).string()] =
            entry.is_regular_file() ? read(entry.path()) : "<folder>";
    return files;
}

// A scratch area: a small sample catalogue (the rule reads names, not tables), a working
// directory and a home folder, both empty.
class CatalogueFolderRule : public ::testing::Test {
protected:
    void SetUp() override {
        root = m_scratch.path();
        sample = root / "sample";
        work = root / "work";
        home = root / "home";
        const std::map<std::string, std::string> sampleFiles = {
            {"Filme.DBF", "films"},
            {"Filme.DBT", "synopses"},
            {"Pais.DBF", "countries"},
            {"Tela1.jpg", "background"},
            {"README.md", "about the sample"},
        };
        for (const auto& [name, bytes] : sampleFiles) write(sample / name, bytes);
        fs::create_directories(work);
        fs::create_directories(home);
    }

    // Builds a new CatalogueFolder for each call, so two choose() calls in a test share only what
    // is on disk, like two starts of the program. An empty list stands for the fixture's sample; a
    // test that wants no sample has to name a place that holds none.
    CatalogueFolder rule(std::vector<std::string> sampleDirs = {}) const {
        if (sampleDirs.empty()) sampleDirs = {sample.string()};
        return CatalogueFolder({work.string(), home.string(), std::move(sampleDirs)});
    }
    // SetUp does not create this folder, so its presence after choose() shows that the rule made
    // it.
    fs::path homeCatalogue() const { return home / "Filmoteca"; }

    fs::path root, sample, work, home;

private:
    testsupport::TempDir m_scratch;
};

TEST_F(CatalogueFolderRule, NamedFolderThatIsNoCatalogueIsRefusedByNameAndLeftAlone) {
    write(root / "plain file", "x");
    write(root / "lists" / "Atores.DBF", "actors");
    fs::create_directories(root / "empty");
    // A folder bearing the table's name: the name alone is not enough, it has to be a file.
    fs::create_directories(root / "folder named like the table" / "Filme.DBF");
    const struct {
        std::string folder;
        std::string words;
    } cases[] = {
        {"missing", "A pasta \"" + (root / "missing").string() + "\" não existe"},
        {"plain file", "\"" + (root / "plain file").string() + "\" não é uma pasta"},
        {"empty",
         "A pasta \"" + (root / "empty").string() + "\" não tem a tabela de filmes Filme.DBF"},
        {"lists", "A pasta \"" + (root / "lists").string() + "\" não tem a tabela de filmes"},
        {"folder named like the table", "não tem a tabela de filmes"},
    };
    write(work / "Filme.DBF", "films");  // a catalogue in the working directory changes nothing
    // Taken after all the preparation and over the whole scratch area, so it also covers the
    // working directory, the home folder and the sample.
    const auto before = contents(root);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // Caught by hand because the wording is checked as well as the type; each case gives a
        // part that the message must contain.
        try {
            rule().choose((root / c.folder).string());
            ADD_FAILURE() << "accepted";
        } catch (const CatalogueFolderError& error) {
            EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << error.what();
        }
        EXPECT_EQ(contents(root), before) << "a refusal created or changed something";
    }
}

TEST_F(CatalogueFolderRule, NamedFolderWithTheFilmTableInAnyCaseIsTakenAsGiven) {
    for (const char* name : {"Filme.DBF", "FILME.DBF", "filme.dbf"}) {
        SCOPED_TRACE(name);
        const fs::path folder = root / (std::string("catalogue ") + name);
        write(folder / name, "films");
        // A second candidate in the working directory, to show that the named folder goes before
        // it.
        write(work / "Filme.DBF", "films");
        EXPECT_EQ(rule().choose(folder.string()), folder.string());
        // A relative path comes back exactly as it was given, not made absolute.
        const std::string relative = fs::relative(folder, fs::current_path()).string();
        EXPECT_EQ(rule().choose(relative), relative);
    }
    EXPECT_FALSE(fs::exists(homeCatalogue()));
}

TEST_F(CatalogueFolderRule, WorkingDirectoryWithAFilmTableIsTheCatalogue) {
    for (const char* name : {"Filme.DBF", "FILME.dbf"}) {
        SCOPED_TRACE(name);
        // Emptied on each pass, so that only the spelling under test is there and the table of the
        // pass before cannot satisfy the rule.
        fs::remove_all(work);
        write(work / name, "films");
        EXPECT_EQ(rule().choose(std::nullopt), work.string());
    }
    EXPECT_TRUE(contents(home).empty()) << "nothing is copied home";
}

TEST_F(CatalogueFolderRule, EmptyHomeGetsTheSampleOnceAndKeepsItsChanges) {
    // Another table does not make the working directory a catalogue, so the choice falls through
    // to the home folder.
    write(work / "Atores.DBF", "a table, but no film table");
    EXPECT_EQ(rule().choose(std::nullopt), homeCatalogue().string());
    auto expected = contents(sample);
    // The README describes the sample and is not part of the catalogue, so the copy goes without
    // it.
    expected.erase("README.md");
    EXPECT_EQ(contents(homeCatalogue()), expected);

    // The user's changes survive the next start: nothing is copied over them or back.
    write(homeCatalogue() / "Filme.DBF", "films, edited");
    // With the film table present the home catalogue counts as complete, so a file the user
    // deleted is not brought back.
    fs::remove(homeCatalogue() / "Tela1.jpg");
    EXPECT_EQ(rule().choose(std::nullopt), homeCatalogue().string());
    EXPECT_EQ(read(homeCatalogue() / "Filme.DBF"), "films, edited");
    EXPECT_FALSE(fs::exists(homeCatalogue() / "Tela1.jpg"));
}

// A home catalogue without its film table (a first copy cut short, or the user's own files):
// what is missing is added, film table last; a file there under any case is kept.
TEST_F(CatalogueFolderRule, HomeCatalogueWithoutFilmTableIsCompletedWithoutOverwriting) {
    // Differs from the sample's "Pais.DBF" only in case. On a file system that tells case apart,
    // an exact comparison of names would add a second countries table beside this one.
    write(homeCatalogue() / "pais.dbf", "the user's countries");
    write(homeCatalogue() / "Filme.DBT", "the user's synopses");
    EXPECT_EQ(rule().choose(std::nullopt), homeCatalogue().string());
    // The whole folder is compared: the film table and the picture are added, the user's two files
    // keep their bytes, and no "Pais.DBF" or README appears.
    EXPECT_EQ(contents(homeCatalogue()), (std::map<std::string, std::string>{
                                             {"Filme.DBF", "films"},
                                             {"Filme.DBT", "the user's synopses"},
                                             {"Tela1.jpg", "background"},
                                             {"pais.dbf", "the user's countries"},
                                         }));
}

TEST_F(CatalogueFolderRule, HomeCatalogueUnderAnotherCaseIsUsedAsItIs) {
    write(homeCatalogue() / "FILME.DBF", "films");
    EXPECT_EQ(rule().choose(std::nullopt), homeCatalogue().string());
    // One file means that nothing was added beside "FILME.DBF"; a search for the exact spelling
    // would have copied the sample in.
    EXPECT_EQ(contents(homeCatalogue()).size(), 1u);
}

TEST_F(CatalogueFolderRule, SampleIsTakenFromTheFirstPlaceThatHoldsOne) {
    // The list tries a folder that does not exist, then one without a film table, then the real
    // sample; the first two must be passed over without an error.
    write(root / "not a sample" / "Tela1.jpg", "no film table here");
    EXPECT_EQ(rule({(root / "missing").string(), (root / "not a sample").string(), sample.string()})
                  .choose(std::nullopt),
              homeCatalogue().string());
    EXPECT_EQ(read(homeCatalogue() / "Filme.DBF"), "films");
}

TEST_F(CatalogueFolderRule, NoSampleAnywhereIsRefusedNamingThePlacesAndCreatesNothing) {
    const std::string missing = (root / "missing").string();
    try {
        rule({missing}).choose(std::nullopt);
        ADD_FAILURE() << "accepted";
    } catch (const CatalogueFolderError& error) {
        const std::string message = error.what();
        // The message has to name both the place searched for a sample and the home catalogue,
        // each in quotes.
        EXPECT_NE(message.find("O catálogo de exemplo não foi encontrado"), std::string::npos);
        EXPECT_NE(message.find("\"" + missing + "\""), std::string::npos) << message;
        EXPECT_NE(message.find("\"" + homeCatalogue().string() + "\""), std::string::npos);
    }
    // The refusal must come before the home folder's catalogue is created, or the next start would
    // find an empty one there.
    EXPECT_FALSE(fs::exists(homeCatalogue()));
}

TEST_F(CatalogueFolderRule, HomeCatalogueThatIsAFileIsRefused) {
    // A plain file sits where the folder would go; it must be neither replaced nor written to.
    write(homeCatalogue(), "not a folder");
    EXPECT_THROW(rule().choose(std::nullopt), CatalogueFolderError);
    EXPECT_EQ(read(homeCatalogue()), "not a folder");
}

// An installed sample may be read-only; the copy is the user's catalogue and must be writable.
TEST_F(CatalogueFolderRule, CopiesOfAReadOnlySampleAreWritable) {
    // Replaces the whole mode, so the owner's write bit goes too; a copy that took over the mode
    // of its source would be read-only.
    for (const auto& entry : fs::directory_iterator(sample))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read);
    rule().choose(std::nullopt);
    for (const auto& entry : fs::directory_iterator(homeCatalogue())) {
        SCOPED_TRACE(entry.path().string());
        // Looks at the permission bit instead of trying a write, which would succeed for root
        // whatever the mode.
        EXPECT_NE(fs::status(entry.path()).permissions() & fs::perms::owner_write, fs::perms::none);
    }
}

}  // namespace
