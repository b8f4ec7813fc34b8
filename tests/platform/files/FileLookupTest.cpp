/*
 * Checks how a requested file name becomes the name really on disk: the exact spelling first, then
 * a match that ignores letter case, and nullopt when neither exists. The fixture's tests create
 * real entries in a temporary folder and compare the path findFile returns, while one test passes
 * in a folder held in memory to control the listing order. Tables are looked up as RegularFile and
 * media as AnyEntry, and both modes run where the answer must be the same. The last test checks
 * the name comparison by itself.
 */
#include "platform/files/FileLookup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/files/NameCase.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class FileLookupTest : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return m_dir.file(name); }
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before any lookup runs.
    void touch(const std::string& name) const { std::ofstream(at(name)) << "x"; }

    testsupport::TempDir m_dir;
};

TEST_F(FileLookupTest, ExactNameWinsOverCaseVariants) {
    touch("Tela1.jpg");
    touch("TELA1.JPG");
    for (auto wanted : {files::Wanted::RegularFile, files::Wanted::AnyEntry}) {
        // In byte order TELA1.JPG comes before Tela1.jpg, so a lookup that went straight to loose
        // matching would return TELA1.JPG for both names.
        EXPECT_EQ(files::findFile(at("Tela1.jpg"), wanted), at("Tela1.jpg"));
        EXPECT_EQ(files::findFile(at("TELA1.JPG"), wanted), at("TELA1.JPG"));
    }
}

TEST_F(FileLookupTest, FallsBackToCaseInsensitiveMatchIncludingAccents) {
    touch("Cantando na Chuva.WMA");
    touch("Ação.jpg");
    touch("Atores.DBF");
    EXPECT_EQ(files::findFile(at("cantando NA chuva.wma"), files::Wanted::AnyEntry),
              at("Cantando na Chuva.WMA"));
    // In UTF-8, Ç is C3 87 and ç is C3 A7, so folding only the ASCII letters would miss this
    // match.
    EXPECT_EQ(files::findFile(at("AÇÃO.JPG"), files::Wanted::AnyEntry), at("Ação.jpg"));
    EXPECT_EQ(files::findFile(at("atores.dbf"), files::Wanted::RegularFile), at("Atores.DBF"));
}

// Capitals have lower byte values: I (49) sorts before i (69), so FILME.jpg precedes Filme.jpg and
// filme.jpg. The requested fILME.JPG equals none of them, which rules out the exact match.
TEST_F(FileLookupTest, SeveralLooseMatchesGiveTheFirstInByteOrder) {
    touch("filme.jpg");
    touch("FILME.jpg");
    touch("Filme.jpg");
    for (auto wanted : {files::Wanted::RegularFile, files::Wanted::AnyEntry})
        EXPECT_EQ(files::findFile(at("fILME.JPG"), wanted), at("FILME.jpg"));
}

// The folder's own order must not decide: a disk that lists its entries in a given order.
class ListedDisk : public files::FolderView {
public:
    explicit ListedDisk(std::vector<std::string> names) : m_names(std::move(names)) {}
    // Compares the whole path with case respected, so a differently cased request is reported as
    // absent and has to be found through list().
    std::optional<EntryType> typeOf(const std::string& path, Links) const override {
        for (const auto& name : m_names)
            if (path == "d/" + name) return EntryType::Regular;
        return std::nullopt;
    }
    std::vector<std::string> list(const std::string& folder) const override {
        // Only the spelling with the trailing slash is answered; a lookup asking for "d" would get
        // an empty folder.
        return folder == "d/" ? m_names : std::vector<std::string>{};
    }

private:
    std::vector<std::string> m_names;
};

TEST(FileLookup, TheAnswerDoesNotDependOnTheFoldersOrder) {
    const ListedDisk forward({"Filme.DBF", "FILME.DBF", "filme.Dbf"});
    const ListedDisk backward({"filme.Dbf", "FILME.DBF", "Filme.DBF"});
    // FILME.DBF stands in the middle of both lists, so taking either the first or the last entry
    // listed would fail.
    EXPECT_EQ(files::findFile("d/filme.dbf", files::Wanted::RegularFile, forward), "d/FILME.DBF");
    EXPECT_EQ(files::findFile("d/filme.dbf", files::Wanted::RegularFile, backward), "d/FILME.DBF");
}

TEST_F(FileLookupTest, RelativeNamesResolveInTheWorkingDirectory) {
    touch("Poster.JPG");
    const fs::path previous = fs::current_path();
    fs::current_path(m_dir.path());
    const auto found = files::findFile("poster.jpg", files::Wanted::AnyEntry);
    // The working directory belongs to the whole process, so it is put back before the result is
    // checked and before the temporary folder goes away.
    fs::current_path(previous);
    EXPECT_EQ(found, "Poster.JPG");
}

TEST_F(FileLookupTest, NothingFoundForMissingEmptyOrUnsearchableNames) {
    touch("outro.jpg");
    for (auto wanted : {files::Wanted::RegularFile, files::Wanted::AnyEntry}) {
        EXPECT_EQ(files::findFile(at("filme.jpg"), wanted), std::nullopt);
        EXPECT_EQ(files::findFile("", wanted), std::nullopt);
        // Here the folder itself is missing, which must give nullopt like a missing file, not an
        // exception.
        EXPECT_EQ(files::findFile(at("sem pasta/filme.jpg"), wanted), std::nullopt);
    }
}

// A table is a regular file: a folder or a link to nothing never stands for one, and a
// regular file further down the byte order is taken instead. Media lookups see every entry
// and leave the verdict to isExistingFile or the reader.
TEST_F(FileLookupTest, OnlyRegularFilesAnswerForATable) {
    fs::create_directory(at("Pasta.dbf"));
    touch("pasta.DBF");
    // A relative link target is resolved from the link's own folder, where no "nada" exists, so
    // this link leads nowhere.
    ASSERT_EQ(::symlink("nada", at("Ligacao.dbf").c_str()), 0);
    touch("LIGACAO.dbf");
    touch("alvo.dbf");
    ASSERT_EQ(::symlink("alvo.dbf", at("atalho.dbf").c_str()), 0);

    EXPECT_EQ(files::findFile(at("Pasta.dbf"), files::Wanted::RegularFile), at("pasta.DBF"));
    EXPECT_EQ(files::findFile(at("Ligacao.dbf"), files::Wanted::RegularFile), at("LIGACAO.dbf"));
    // A link to a regular file counts as one, and the answer is the link's name, not its target's.
    EXPECT_EQ(files::findFile(at("ATALHO.DBF"), files::Wanted::RegularFile), at("atalho.dbf"));
    EXPECT_EQ(files::findFile(at("Pasta.dbf"), files::Wanted::AnyEntry), at("Pasta.dbf"));
    EXPECT_EQ(files::findFile(at("Ligacao.dbf"), files::Wanted::AnyEntry), at("Ligacao.dbf"));
}

TEST_F(FileLookupTest, ADirectoryIsFoundButIsNotAnExistingFile) {
    fs::create_directory(at("Pasta.wmv"));
    touch("filme.wmv");
    EXPECT_TRUE(files::findFile(at("pasta.wmv"), files::Wanted::AnyEntry).has_value());
    EXPECT_FALSE(files::isExistingFile(at("pasta.wmv")));
    EXPECT_TRUE(files::isExistingFile(at("FILME.WMV")));
    EXPECT_FALSE(files::isExistingFile(at("nada.wmv")));
}

TEST(NameCase, LettersOfAnyScriptMatchInEitherCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // The literals with \xFF are split because a and A are hex digits: written together they would
    // be read as part of the escape.
    const Case cases[] = {
        {"Filme.DBF", "filme.dbf", true},
        {"AÇÃO.JPG", "ação.jpg", true},
        {"ÉPOCA", "época", true},
        {"Ação", "Acao", false},     // accents count
        {"Filme", "Filme ", false},  // so does every other character
        {"Filme.dbf", "Filme.db", false},
        {"\xFF"
         "a",
         "\xFF"
         "A",
         true},  // bytes that are not UTF-8 compare as they are
        {"\xFF"
         "a",
         "\xFE"
         "a",
         false},
        {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::sameNameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace
