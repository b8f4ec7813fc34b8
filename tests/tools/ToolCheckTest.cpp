// check and repair: a sound table passes, each kind of damage is named, and repair mends a
// count that disagrees with the file after keeping a copy of the original.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/tools/ToolRun.h"
#include "tests/tools/TableDamages.h"
#include "tests/tools/TableFixture.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

std::uint32_t countIn(const std::string& dbf) {
    return static_cast<unsigned char>(dbf[4]) | static_cast<unsigned char>(dbf[5]) << 8 |
           static_cast<unsigned char>(dbf[6]) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(dbf[7])) << 24;
}

class ToolCheck : public ::testing::Test {
protected:
    void SetUp() override { fixture.write(dbf); }

    void editDbf(const std::function<void(std::string&)>& change) {
        std::string bytes = readFileBytes(dbf);
        change(bytes);
        writeFileBytes(dbf, bytes);
    }

    ScratchDir dir;
    const TableFixture fixture = threeRecords();
    const std::string dbf = dir.file("tabela.dbf");
    const std::string dbt = dir.file("tabela.dbt");
};

TEST_F(ToolCheck, SoundTablePasses) {
    const auto r = runTool({"check", dbf});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "OK\n");
}

TEST_F(ToolCheck, WholeRecordAfterTheCountIsHarmless) {
    // What an append killed between writing its record and counting it leaves.
    editDbf([](std::string& b) { b[4] = 2; });
    const auto r = runTool({"check", dbf});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, StartsWith("OK\n"));
    EXPECT_THAT(r.out, HasSubstr("1 registro(s) inteiro(s) depois do último contado"));
}

class ToolCheckDamage : public ToolCheck, public ::testing::WithParamInterface<Damage> {};

TEST_P(ToolCheckDamage, IsNamedWithTheFile) {
    writeDamaged(fixture, GetParam(), dbf);
    const auto r = runTool({"check", dbf});
    EXPECT_EQ(r.exitCode, 1);
    // The engine's messages name the file as the user knows it, the tool's own its path.
    EXPECT_THAT(r.err, HasSubstr("tabela.dbf\""));
    EXPECT_THAT(r.err, HasSubstr(GetParam().fault));
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(, ToolCheckDamage, ::testing::ValuesIn(tableDamages()),
                         [](const auto& info) { return damageName(info.param); });

TEST_F(ToolCheck, RepairKeepsTheOriginalAndCountsTheWholeRecords) {
    editDbf([&](std::string& b) { b.resize(fixture.recordOffset(3) + 5); });
    const std::string damaged = readFileBytes(dbf);

    const auto r = runTool({"repair", dbf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("corrigida de 3 para 2"));
    EXPECT_THAT(r.out, HasSubstr(dbf + ".bak"));
    EXPECT_EQ(readFileBytes(dbf + ".bak"), damaged);
    EXPECT_EQ(countIn(readFileBytes(dbf)), 2u);
    EXPECT_EQ(runTool({"check", dbf}).out, "OK\n");
    EXPECT_EQ(runTool({"dump", dbf}).out, "NOME,NUM,TEXTO\r\num,1,primeiro memo\r\ndois,2,\r\n");

    const auto again = runTool({"repair", dbf});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_THAT(again.out, HasSubstr("Nada a consertar"));
    EXPECT_FALSE(std::filesystem::exists(dbf + ".bak1"));
}

TEST_F(ToolCheck, RepairNeverOverwritesAnEarlierCopy) {
    writeFileBytes(dbf + ".bak", "older copy");
    writeFileBytes(dbf + ".bak1", "another");
    editDbf([](std::string& b) { b[4] = 2; });  // one whole record not counted
    const std::string before = readFileBytes(dbf);

    const auto r = runTool({"repair", dbf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("corrigida de 2 para 3"));
    EXPECT_EQ(readFileBytes(dbf + ".bak"), "older copy");
    EXPECT_EQ(readFileBytes(dbf + ".bak1"), "another");
    EXPECT_EQ(readFileBytes(dbf + ".bak2"), before);
    EXPECT_EQ(countIn(readFileBytes(dbf)), 3u);
}

TEST_F(ToolCheck, RepairRefusesAHeaderItCannotMakeSenseOf) {
    editDbf([](std::string& b) { b[10] = 99; });
    const std::string before = readFileBytes(dbf);
    const auto r = runTool({"repair", dbf});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("tamanho de registro"));
    EXPECT_EQ(readFileBytes(dbf), before);
    EXPECT_FALSE(std::filesystem::exists(dbf + ".bak"));
}

// Two tables whose names differ only in case: the tool looks at the one the program opens,
// the first in byte order, whichever of the two the folder lists first. One of the two is
// damaged, so checking the other one would give the wrong verdict.
TEST(ToolFileNames, CheckAndInfoLookAtTheTableTheEngineOpens) {
    TableFixture table(0x03, 0x57, {{"NOME", 'C', 12}});
    table.addRecord({"um"});
    table.addRecord({"dois"});
    for (const bool damagedFirst : {true, false}) {
        SCOPED_TRACE(damagedFirst ? "FILME.DBF damaged" : "Filme.DBF damaged");
        ScratchDir dir;
        table.write(dir.file("FILME.DBF"));
        table.write(dir.file("Filme.DBF"));
        const std::string damaged = dir.file(damagedFirst ? "FILME.DBF" : "Filme.DBF");
        std::string bytes = readFileBytes(damaged);
        bytes.resize(table.recordOffset(2) + 3);
        writeFileBytes(damaged, bytes);

        const auto check = runTool({"check", dir.file("filme.dbf")});
        EXPECT_EQ(check.exitCode, damagedFirst ? 1 : 0) << check.err;
        if (damagedFirst) {
            EXPECT_THAT(check.err, HasSubstr(dir.file("FILME.DBF")));
        }
        EXPECT_THAT(runTool({"info", dir.file("filme.dbf")}).out,
                    HasSubstr("Arquivo: " + dir.file("FILME.DBF") + "\n"));
        EXPECT_THAT(runTool({"dump", dir.file("filme.dbf")}).out,
                    damagedFirst ? "NOME\r\num\r\n" : "NOME\r\num\r\ndois\r\n");
    }
}

}  // namespace

namespace {

struct CorpusCase {
    const char* file;
    int exitCode;
    const char* message;  // in stdout when sound, in stderr otherwise
};

// Files written by many other programs: check must pass the sound ones (no false alarms) and
// name the fault of the three that the corpus marks as broken and of the one in dBASE II's
// own layout.
const CorpusCase kCorpus[] = {
    {"calls.dbf", 0, "OK"},
    {"contacts.dbf", 0, "OK"},
    {"cp1251.dbf", 0, "OK"},
    {"dbase_03.dbf", 0, "OK"},
    {"dbase_03_cyrillic.dbf", 0, "OK"},
    {"dbase_30.dbf", 0, "OK"},
    {"dbase_31.dbf", 0, "OK"},
    {"dbase_32.dbf", 0, "OK"},
    {"dbase_83.dbf", 0, "OK"},
    {"dbase_8b.dbf", 0, "OK"},
    {"dbase_f5.dbf", 0, "OK"},
    {"mazovia.dbf", 0, "OK"},
    {"setup.dbf", 0, "OK"},
    {"types.dbf", 0, "OK"},
    {"dbase_83_missing_memo.dbf", 1, "arquivo de memo (.DBT) não encontrado"},
    {"dbase_8c.dbf", 1, "arquivo de memo (.DBT) não encontrado"},
    {"polygon.dbf", 1, "a tabela não tem campos"},
    {"dbase_02.dbf", 1, "formato dBASE II/FoxBase (versão 0x02) não suportado"},
};

void PrintTo(const CorpusCase& c, std::ostream* os) { *os << c.file; }

class ToolCheckCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(ToolCheckCorpus, PassesSoundFilesAndNamesTheBrokenOnes) {
    const CorpusCase& c = GetParam();
    const std::string path = std::string(DBF_CORPUS_DIR) + "/" + c.file;
    const auto r = runTool({"check", path});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_THAT(c.exitCode == 0 ? r.out : r.err, HasSubstr(c.message));
    if (c.exitCode != 0) {
        EXPECT_THAT(r.err, HasSubstr(c.file));
    }
}

INSTANTIATE_TEST_SUITE_P(, ToolCheckCorpus, ::testing::ValuesIn(kCorpus), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.file))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

}  // namespace
