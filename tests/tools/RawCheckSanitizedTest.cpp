// The tool's checks of header and memo, with the engine's reading under them, built with
// AddressSanitizer and UndefinedBehaviorSanitizer: every kind of damage and every corpus file
// is read without a read past an end, and the damage is still reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/dbase/DbfError.h"
#include "tests/tools/ScratchDir.h"
#include "tests/tools/TableDamages.h"
#include "tools/dbf/DbfHeader.h"
#include "tools/dbf/HeaderCheck.h"
#include "tools/dbf/LevelNames.h"
#include "tools/dbf/ToolError.h"

using ::testing::HasSubstr;

namespace {

// The faults DbfHeader::read and HeaderCheck find in the file, joined; "" when sound.
std::string rawFaults(const std::string& path) {
    try {
        const auto header = dbftool::DbfHeader::read(path);
        levelName(header);
        codePageName(header);
        std::string all;
        const dbftool::HeaderCheck check(header);
        for (const auto& f : check.faults()) all += f + "\n";
        return all;
    } catch (const dbftool::ToolError& e) {
        return e.what();
    } catch (const dbase::DbfError& e) {
        return e.what();
    }
}

class RawCheckSanitized : public ::testing::TestWithParam<Damage> {};

TEST_P(RawCheckSanitized, ReportsTheDamage) {
    const ScratchDir dir;
    writeDamaged(threeRecords(), GetParam(), dir.file("tabela.dbf"));
    EXPECT_THAT(rawFaults(dir.file("tabela.dbf")), HasSubstr(GetParam().fault));
}

INSTANTIATE_TEST_SUITE_P(, RawCheckSanitized, ::testing::ValuesIn(tableDamages()),
                         [](const auto& info) { return damageName(info.param); });

TEST(RawCheckSanitizedCorpus, ReadsEveryFileWithinItsBounds) {
    std::set<std::string> broken;
    for (const auto& entry : std::filesystem::directory_iterator(DBF_CORPUS_DIR)) {
        if (entry.path().extension() != ".dbf") continue;
        if (!rawFaults(entry.path().string()).empty())
            broken.insert(entry.path().filename().string());
    }
    // FoxBase's header has another layout; two tables lack their memo file; one has no fields.
    EXPECT_EQ(broken, (std::set<std::string>{"dbase_02.dbf", "dbase_83_missing_memo.dbf",
                                             "dbase_8c.dbf", "polygon.dbf"}));
}

}  // namespace
