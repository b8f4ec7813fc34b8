// The tool's commands on small tables made byte by byte: what info shows, what the writing
// commands store (read back with dump and with python's dbfread), and the errors that must
// leave the file untouched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/ToolRun.h"
#include "tests/tools/TableFixture.h"

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

namespace {

// dBASE III with memo, Windows-1252: the shape of the catalogue's own tables.
TableFixture filmsTable() {
    TableFixture t(0x83, 0x57,
                   {{"NOME", 'C', 20},
                    {"VALOR", 'N', 8, 2},
                    {"DATA", 'D', 8},
                    {"ATIVO", 'L', 1},
                    {"NOTAS", 'M', 10}});
    t.addRecord({"Alpha", "1.50", "20240131", "T", "first memo"});
    // The blank number, date and memo let tests see how empty values are read, and give set a
    // record without a memo to fill.
    t.addRecord({"Beta", "", "", "F", ""});
    return t;
}

// dBASE IV with memo in code page 850 (LDID 0x25, Brazilian Portuguese DOS).
TableFixture dosTable() {
    TableFixture t(0x8B, 0x25, {{"NOME", 'C', 20}, {"QTD", 'N', 5}, {"OBS", 'M', 10}});
    // write pads memos to this size and stores it in the .dbt header, where the info test expects
    // the tool to find 1024.
    t.setMemoBlockSize(1024);
    t.addRecord({"Um", "1", "memo um"});
    return t;
}

class ToolCommands : public ::testing::Test {
protected:
    void SetUp() override {
        filmsTable().write(films);
        dosTable().write(dos);
    }

    ProcessResult tool(std::vector<std::string> args) { return runTool(args); }

    // Members are initialised in the order they are declared, so `dir` must stand before the two
    // paths made from it.
    ScratchDir dir;
    const std::string films = dir.file("films.dbf");
    const std::string dos = dir.file("dos.dbf");
};

TEST_F(ToolCommands, InfoShowsLevelCodePageCountAndFields) {
    const auto iii = tool({"info", films});
    ASSERT_EQ(iii.exitCode, 0) << iii.err;
    EXPECT_THAT(iii.out, HasSubstr("dBASE III+ com memo (versão 0x83)"));
    EXPECT_THAT(iii.out, HasSubstr("Página de código: 1252 (LDID 0x57)"));
    EXPECT_THAT(iii.out, HasSubstr("Registros: 2\n"));
    // MatchesRegex has to match the whole output, hence the free text at both ends. The five field
    // lines must follow one another in table order, and VALOR alone shows a second number, its
    // decimals.
    EXPECT_THAT(iii.out, MatchesRegex("(.|\n)*\n  NOME +C +20\n  VALOR +N +8 +2\n  DATA +D +8\n"
                                      "  ATIVO +L +1\n  NOTAS +M +10\n(.|\n)*"));

    const auto iv = tool({"info", dos});
    ASSERT_EQ(iv.exitCode, 0) << iv.err;
    EXPECT_THAT(iv.out, HasSubstr("dBASE IV/5 com memo (versão 0x8B)"));
    EXPECT_THAT(iv.out, HasSubstr("Página de código: 850 (LDID 0x25)"));
    EXPECT_THAT(iv.out, HasSubstr("blocos de 1024 bytes"));
    EXPECT_THAT(iv.out, HasSubstr("Registros: 1\n"));
}

TEST_F(ToolCommands, AppendSetDeleteThenDumpShowsExactlyTheLiveRecords) {
    // With its two end marks this memo is 1502 bytes, three blocks of 512, against one block for
    // "first memo".
    const std::string longMemo(1500, 'x');  // needs more blocks than the old memo had
    // The values come in forms the table does not store: a date with dashes, `n` for false, one
    // decimal where two are kept, and a field name in lower case. The memo holds a line break, a
    // comma and quotes, so that dump has to quote it.
    ASSERT_EQ(tool({"append", films, "NOME=Ação", "VALOR=-12.5", "DATA=2025-02-03", "ativo=n",
                    "NOTAS=linha 1\nvírgula, \"aspas\""})
                  .exitCode,
              0);
    const auto set = tool({"set", films, "1", "valor=3.000", "NOTAS=" + longMemo});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, "Registro 1 alterado.\n");
    const auto del = tool({"delete", films, "2"});
    ASSERT_EQ(del.exitCode, 0) << del.err;
    // Deleting twice is not an error; the second call just reports that the record was already
    // deleted.
    EXPECT_EQ(tool({"delete", films, "2"}).out, "Registro 2 já estava excluído.\n");

    const auto dump = tool({"dump", films});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // Record 2 is missing because it is deleted. In the last row the memo is put in quotes with
    // its inner quotes doubled, and its line break stays a bare \n while rows end in \r\n.
    EXPECT_EQ(dump.out,
              "NOME,VALOR,DATA,ATIVO,NOTAS\r\n"
              "Alpha,3.00,20240131,T," +
                  longMemo +
                  "\r\n"
                  "Ação,-12.50,20250203,F,\"linha 1\nvírgula, \"\"aspas\"\"\"\r\n");
    EXPECT_EQ(tool({"check", films}).out, "OK\n");
}

TEST_F(ToolCommands, PythonDbfreadReadsWhatTheToolWrote) {
    ASSERT_EQ(tool({"append", films, "NOME=Pão de Açúcar", "VALOR=7", "NOTAS=São Paulo"}).exitCode,
              0);
    ASSERT_EQ(tool({"set", films, "2", "NOTAS=memo novo"}).exitCode, 0);
    ASSERT_EQ(tool({"delete", films, "1"}).exitCode, 0);
    // A reader that shares no code with the tool: a mistake made alike in writing and in dump
    // would go unseen in the other tests.
    const auto py = runPython(
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], encoding='cp1252', load=True)\n"
        "for r in t.records: print('live', r['NOME'], r['VALOR'], r['NOTAS'], sep='|')\n"
        "for r in t.deleted: print('deleted', r['NOME'], sep='|')\n",
        {films});
    // Exit code 127 is taken to mean that the interpreter could not be started, so the test is
    // skipped instead of failing.
    if (py.exitCode == 127) GTEST_SKIP() << "no /usr/bin/python3";
    ASSERT_EQ(py.exitCode, 0) << py.err;
    // Alpha is still there under `deleted`, since delete marks the record and keeps its data.
    // Beta's blank VALOR comes back as None, and 7 as 7.0.
    EXPECT_EQ(py.out,
              "live|Beta|None|memo novo\n"
              "live|Pão de Açúcar|7.0|São Paulo\n"
              "deleted|Alpha\n");
}

TEST_F(ToolCommands, AccentsRoundTripThroughTheFilesCodePage) {
    ASSERT_EQ(tool({"append", dos, "NOME=Ação É", "OBS=Coração"}).exitCode, 0);
    // cp850: ç 0x87, ã 0xC6, É 0x90.
    EXPECT_THAT(readFileBytes(dos), HasSubstr("A\x87\xC6o \x90"));
    EXPECT_EQ(tool({"dump", dos}).out, "NOME,QTD,OBS\r\nUm,1,memo um\r\nAção É,,Coração\r\n");
}

TEST_F(ToolCommands, EmptyRemovesEveryRecordAndTheTableTakesNewOnes) {
    const auto empty = tool({"empty", films});
    ASSERT_EQ(empty.exitCode, 0) << empty.err;
    EXPECT_EQ(tool({"dump", films}).out, "NOME,VALOR,DATA,ATIVO,NOTAS\r\n");
    EXPECT_THAT(tool({"info", films}).out, HasSubstr("Registros: 0\n"));
    // Numbering starts again at 1, which shows that the old records are gone and not merely marked
    // as deleted.
    EXPECT_EQ(tool({"append", films, "NOME=Novo", "NOTAS=m"}).out, "Registro 1 acrescentado.\n");
    EXPECT_EQ(tool({"dump", films}).out, "NOME,VALOR,DATA,ATIVO,NOTAS\r\nNovo,,,,m\r\n");
    EXPECT_EQ(tool({"check", films}).out, "OK\n");
}

TEST_F(ToolCommands, FileNamesIgnoreCaseAsOnTheOldPlatform) {
    // Now the table is films.dbf and its memo FILMS.DBT, and the commands below ask for Films.DBF,
    // so both names must be found without regard to case. info has to show the memo file's name as
    // it is on disk.
    std::filesystem::rename(dir.file("films.dbt"), dir.file("FILMS.DBT"));
    const std::string upper = dir.file("Films.DBF");
    EXPECT_THAT(runTool({"info", upper}).out, HasSubstr("FILMS.DBT"));
    EXPECT_EQ(runTool({"check", upper}).out, "OK\n");
    EXPECT_THAT(runTool({"dump", upper}).out, HasSubstr("Alpha,1.50,20240131,T,first memo\r\n"));
}

struct BadCommand {
    const char* what;
    std::vector<std::string> args;  // "@" stands for the table's path
    bool dosTable;
    // In the rows below, 1 goes with a value, field or record the tool refuses and 2 with a
    // command line of the wrong shape.
    int exitCode;
    const char* message;  // expected in stderr
};

// The rows depend on the two tables: the long NOME has 21 characters for a width of 20, 1.234 has
// three decimals for two, and record 3 is one past the end of the films table. The euro sign row
// uses the dos table because code page 850 has no such character, while Windows-1252 does.
const BadCommand kBadCommands[] = {
    {"unknown field", {"append", "@", "FOO=1"}, false, 1, "campo desconhecido \"FOO\""},
    {"comma for a decimal point", {"append", "@", "VALOR=12,5"}, false, 1, "não é um número"},
    {"not a number", {"set", "@", "1", "VALOR=abc"}, false, 1, "não é um número"},
    {"more decimals than kept", {"append", "@", "VALOR=1.234"}, false, 1, "casa(s) decimal"},
    {"no such day", {"append", "@", "DATA=20250230"}, false, 1, "data inexistente"},
    {"not a logical", {"append", "@", "ATIVO=talvez"}, false, 1, "lógico"},
    {"text wider than the field",
     {"append", "@", "NOME=123456789012345678901"},
     false,
     1,
     "não cabem"},
    {"outside Windows-1252", {"append", "@", "NOME=Łódź"}, false, 1, "Windows-1252"},
    {"a field given twice", {"append", "@", "NOME=a", "nome=b"}, false, 1, "mais de uma vez"},
    {"record past the end", {"set", "@", "3", "NOME=x"}, false, 1, "não há registro 3"},
    {"record zero", {"delete", "@", "0"}, false, 1, "não há registro 0"},
    {"record number not a number", {"delete", "@", "1x"}, false, 1, "inválido"},
    {"character the code page lacks", {"append", "@", "NOME=5 €"}, true, 1, "NOME"},
    {"assignment without =", {"append", "@", "NOME"}, false, 2, "Uso: filmoteca-dbf"},
    {"no command", {}, false, 2, "Uso: filmoteca-dbf"},
    {"unknown command", {"frobnicate", "@"}, false, 2, "comando desconhecido"},
    {"set without a field", {"set", "@", "1"}, false, 2, "número errado de argumentos"},
    {"extra argument", {"info", "@", "x"}, false, 2, "número errado de argumentos"},
};

void PrintTo(const BadCommand& c, std::ostream* os) { *os << c.what; }

// ToolCommands already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in Test a second time.
class ToolErrors : public ToolCommands, public ::testing::WithParamInterface<BadCommand> {};

TEST_P(ToolErrors, ExplainOnStderrAndLeaveTheTableAlone) {
    const BadCommand& c = GetParam();
    const std::string table = c.dosTable ? dos : films;
    // Swaps the four characters of ".dbf" for the memo file's extension.
    const std::string memo = table.substr(0, table.size() - 4) + ".dbt";
    // Both files are read before the command runs, so a memo block added ahead of a refusal would
    // show up as well as a changed record.
    const std::string before = readFileBytes(table) + readFileBytes(memo);
    std::vector<std::string> args;
    for (const auto& a : c.args) args.push_back(a == "@" ? table : a);
    const auto r = tool(args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_THAT(r.err, HasSubstr(c.message));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFileBytes(table) + readFileBytes(memo), before);
}

INSTANTIATE_TEST_SUITE_P(, ToolErrors, ::testing::ValuesIn(kBadCommands), [](const auto& info) {
    std::string name;
    // Turns "assignment without =" into "assignment_without__", as test names may hold only
    // letters, digits and underscores.
    for (char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST_F(ToolCommands, MissingFileIsNamedInTheError) {
    const auto r = tool({"dump", dir.file("nada.dbf")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_THAT(r.err, HasSubstr("nada.dbf"));
    EXPECT_EQ(tool({"info", dir.file("nada.dbf")}).exitCode, 1);
}

}  // namespace
