// A reopen of a table whose file was replaced behind the engine's back reads the new file,
// even when the new one has the same size, modification time and count as the old one: the
// engine holds the old file's descriptor, so it must notice that the name now names another.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "DbaseTestSupport.h"
#include "platform/dbase/Table.h"

namespace {

using dbtest::FieldSpec;

const std::vector<FieldSpec> kFields = {{"NOME", 'C', 10}};

std::string tableImage(const std::string& name) {
    dbtest::DbfImage image;
    image.fields = kFields;
    image.records = {dbtest::recordBytes(kFields, {name})};
    return image.bytes();
}

// Gives `path` the modification time of `like`, so that only the file's identity differs.
void copyModificationTime(const std::string& like, const std::string& path) {
    struct stat st {};
    ASSERT_EQ(::stat(like.c_str(), &st), 0);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::string firstName(const std::string& path) {
    return dbase::Table::open(path)->read(1).values[0];
}

enum class Replacement { RenamedOver, RenamedAwayThenReplaced };

class ReopenReplaced : public ::testing::TestWithParam<Replacement> {};

TEST_P(ReopenReplaced, ReadsTheFileTheNameNowGives) {
    dbtest::TempDir dir;
    char canonical[PATH_MAX];
    ASSERT_NE(::realpath(dir.path().c_str(), canonical), nullptr);
    const std::string path = std::string(canonical) + "/LISTA.DBF";
    const std::string other = std::string(canonical) + "/NOVA.DBF";
    dbtest::writeAll(path, tableImage("Antiga"));
    EXPECT_EQ(firstName(path), "Antiga");  // now held in the engine's cache
    EXPECT_EQ(firstName(path), "Antiga");

    dbtest::writeAll(other, tableImage("Nova"));
    copyModificationTime(path, other);
    if (GetParam() == Replacement::RenamedAwayThenReplaced) {
        ASSERT_EQ(std::rename(path.c_str(), (path + ".old").c_str()), 0);
    }
    ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);

    EXPECT_EQ(firstName(path), "Nova");
    // An open Table of the old file does not stand in the way of the new one.
    auto table = dbase::Table::open(path);
    dbtest::writeAll(other, tableImage("Terceira"));
    ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
    EXPECT_EQ(firstName(path), "Terceira");
    EXPECT_EQ(table->read(1).values[0], "Nova");
}

INSTANTIATE_TEST_SUITE_P(Ways, ReopenReplaced,
                         ::testing::Values(Replacement::RenamedOver,
                                           Replacement::RenamedAwayThenReplaced),
                         [](const auto& info) {
                             return info.param == Replacement::RenamedOver
                                        ? std::string("RenamedOver")
                                        : std::string("RenamedAwayThenReplaced");
                         });

}  // namespace
