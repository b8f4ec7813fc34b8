#include "platform/files/FileLookup.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class FileLookupTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string at(const std::string& name) const { return (root() / name).string(); }
    fs::path root() const { return fs::path(m_dir.path().toStdString()); }
    void touch(const std::string& name) const { std::ofstream(root() / name) << "x"; }

    QTemporaryDir m_dir;
};

TEST_F(FileLookupTest, ExactNameWinsOverCaseVariants) {
    touch("Tela1.jpg");
    touch("TELA1.JPG");
    EXPECT_EQ(files::findFile(at("Tela1.jpg")), at("Tela1.jpg"));
    EXPECT_EQ(files::findFile(at("TELA1.JPG")), at("TELA1.JPG"));
}

TEST_F(FileLookupTest, FallsBackToCaseInsensitiveMatchIncludingAccents) {
    touch("Cantando na Chuva.WMA");
    touch("Ação.jpg");
    EXPECT_EQ(files::findFile(at("cantando NA chuva.wma")), at("Cantando na Chuva.WMA"));
    EXPECT_EQ(files::findFile(at("AÇÃO.JPG")), at("Ação.jpg"));
}

TEST_F(FileLookupTest, SeveralLooseMatchesGiveTheFirstInByteOrder) {
    touch("filme.jpg");
    touch("FILME.jpg");
    touch("Filme.jpg");
    EXPECT_EQ(files::findFile(at("fILME.JPG")), at("FILME.jpg"));
}

TEST_F(FileLookupTest, RelativeNamesResolveInTheWorkingDirectory) {
    touch("Poster.JPG");
    const fs::path previous = fs::current_path();
    fs::current_path(root());
    const auto found = files::findFile("poster.jpg");
    fs::current_path(previous);
    EXPECT_EQ(found, "Poster.JPG");
}

TEST_F(FileLookupTest, NothingFoundForMissingEmptyOrUnsearchableNames) {
    touch("outro.jpg");
    EXPECT_EQ(files::findFile(at("filme.jpg")), std::nullopt);
    EXPECT_EQ(files::findFile(""), std::nullopt);
    EXPECT_EQ(files::findFile(at("sem pasta/filme.jpg")), std::nullopt);
}

TEST_F(FileLookupTest, ADirectoryIsFoundButIsNotAnExistingFile) {
    fs::create_directory(root() / "Pasta.wmv");
    touch("filme.wmv");
    EXPECT_TRUE(files::findFile(at("pasta.wmv")).has_value());
    EXPECT_FALSE(files::isExistingFile(at("pasta.wmv")));
    EXPECT_TRUE(files::isExistingFile(at("FILME.WMV")));
    EXPECT_FALSE(files::isExistingFile(at("nada.wmv")));
}

}  // namespace
