// check and repair: a sound table passes, each kind of damage is named, and repair mends a
// count that disagrees with the file after keeping a copy of the original.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/tools/ProcessRun.h"
#include "tests/tools/TableFixture.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

void put16(std::string& b, size_t at, unsigned v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

std::uint32_t countIn(const std::string& dbf) {
    return static_cast<unsigned char>(dbf[4]) | static_cast<unsigned char>(dbf[5]) << 8 |
           static_cast<unsigned char>(dbf[6]) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(dbf[7])) << 24;
}

// Three records of a dBASE IV table with memo; record 3's memo is the last one in the .DBT.
TableFixture threeRecords() {
    TableFixture t(0x8B, 0x57, {{"NOME", 'C', 12}, {"NUM", 'N', 4}, {"TEXTO", 'M', 10}});
    t.addRecord({"um", "1", "primeiro memo"});
    t.addRecord({"dois", "2", ""});
    t.addRecord({"tres", "3", std::string(700, 'm')});
    return t;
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

struct Damage {
    const char* what;
    std::function<void(const TableFixture&, std::string& dbf, std::string& dbt)> apply;
    const char* fault;  // expected in stderr
};

const Damage kDamages[] = {
    {"truncated record area",
     [](const TableFixture& t, std::string& dbf, std::string&) {
         dbf.resize(t.recordOffset(3) + 5);
     },
     "o cabeçalho conta 3 registros, mas o arquivo só tem 2 inteiros"},
    {"header count too large",
     [](const TableFixture&, std::string& dbf, std::string&) { dbf[4] = 9; },
     "o cabeçalho conta 9 registros, mas o arquivo só tem 3 inteiros"},
    {"memo pointer past the memo file",
     [](const TableFixture& t, std::string& dbf, std::string&) {
         dbf.replace(t.recordOffset(1) + t.fieldOffset(2), 10, "        99");
     },
     "registro 1, campo TEXTO: ponteiro de memo 99 além do fim do arquivo de memo"},
    {"memo cut short by the memo file's end",
     [](const TableFixture&, std::string&, std::string& dbt) { dbt.resize(dbt.size() - 512); },
     "registro 3, campo TEXTO: memo do bloco 2 cortado"},
    {"memo pointer into a block that starts no memo",
     [](const TableFixture& t, std::string& dbf, std::string&) {
         dbf.replace(t.recordOffset(3) + t.fieldOffset(2), 10, "         3");
     },
     "registro 3, campo TEXTO: bloco de memo 3 sem cabeçalho"},
    {"unreadable memo pointer",
     [](const TableFixture& t, std::string& dbf, std::string&) {
         dbf.replace(t.recordOffset(2) + t.fieldOffset(2), 10, "     1x   ");
     },
     "registro 2, campo TEXTO: ponteiro de memo ilegível"},
    {"missing memo file", [](const TableFixture&, std::string&, std::string& dbt) { dbt.clear(); },
     "arquivo de memo (.DBT) não encontrado"},
    {"record length not the sum of the fields",
     [](const TableFixture& t, std::string& dbf, std::string&) {
         put16(dbf, 10, t.recordLength() + 1);
     },
     "o comprimento de registro do cabeçalho (28) não confere com a soma dos campos (27)"},
    {"header length past the end of the file",
     [](const TableFixture&, std::string& dbf, std::string&) { put16(dbf, 8, 60000); },
     "o comprimento do cabeçalho (60000) passa do fim do arquivo"},
    {"unknown field type",
     [](const TableFixture&, std::string& dbf, std::string&) { dbf[32 + 32 + 11] = 'X'; },
     "campo NUM de tipo desconhecido"},
    {"descriptors without their end mark",
     [](const TableFixture& t, std::string& dbf, std::string&) { dbf[t.headerLength() - 1] = 'A'; },
     "marca de fim"},
    {"too short for a header",
     [](const TableFixture&, std::string& dbf, std::string&) { dbf.resize(20); }, "curto demais"},
};

class ToolCheckDamage : public ToolCheck, public ::testing::WithParamInterface<Damage> {};

TEST_P(ToolCheckDamage, IsNamedWithTheFile) {
    std::string dbfBytes = readFileBytes(dbf);
    std::string dbtBytes = readFileBytes(dbt);
    GetParam().apply(fixture, dbfBytes, dbtBytes);
    writeFileBytes(dbf, dbfBytes);
    if (dbtBytes.empty())
        std::filesystem::remove(dbt);
    else
        writeFileBytes(dbt, dbtBytes);

    const auto r = runTool({"check", dbf});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("\"" + dbf + "\""));
    EXPECT_THAT(r.err, HasSubstr(GetParam().fault));
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(, ToolCheckDamage, ::testing::ValuesIn(kDamages), [](const auto& info) {
    std::string name;
    for (char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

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
    editDbf([](std::string& b) { put16(b, 10, 99); });
    const std::string before = readFileBytes(dbf);
    const auto r = runTool({"repair", dbf});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("comprimento de registro"));
    EXPECT_EQ(readFileBytes(dbf), before);
    EXPECT_FALSE(std::filesystem::exists(dbf + ".bak"));
}

}  // namespace
