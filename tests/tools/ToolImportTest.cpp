// import: a CSV's rows appended to a table, read back by python's dbfread and dbf; and every
// kind of bad CSV refused by its line with the table left byte for byte as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/TableFixture.h"
#include "tests/tools/ToolRun.h"

using ::testing::HasSubstr;

namespace {

// dBASE III with memo in Windows-1252, and dBASE IV with memo in code page 850.
TableFixture filmsTable() {
    // The widths set limits that the refusals below probe: NOME takes the ten characters of "Dez
    // letras" but not the eleven of "Onze letras", and six places with two decimals can't hold
    // 12345.50.
    TableFixture t(0x83, 0x57,
                   {{"NOME", 'C', 10}, {"VALOR", 'N', 6, 2}, {"DATA", 'D', 8}, {"NOTAS", 'M', 10}});
    // A record already in place shows that import adds after existing rows, and gives a refusal
    // something to leave intact in both files.
    t.addRecord({"Velho", "1.00", "20000101", "memo velho"});
    return t;
}

TableFixture dosTable() {
    TableFixture t(0x8B, 0x25, {{"NOME", 'C', 10}, {"OBS", 'M', 10}});
    t.setMemoBlockSize(1024);
    t.addRecord({"Um", "memo um"});
    return t;
}

class ToolImport : public ::testing::Test {
protected:
    void SetUp() override {
        filmsTable().write(films);
        dosTable().write(dos);
    }

    // The counter rises before it is used, so the first file is in1.csv and a second call in the
    // same test gets its own path.
    std::string csv(const std::string& text) {
        const std::string path = dir.file("in" + std::to_string(++m_csvs) + ".csv");
        writeFileBytes(path, text);
        return path;
    }
    // Joins both files so that one comparison catches a change in either, such as memo text added
    // while the table itself stayed the same.
    std::string bytes(const std::string& dbf, const std::string& memo) const {
        return readFileBytes(dbf) + readFileBytes(memo);
    }

    // Must stay declared before films and dos: members are initialised in declaration order, and
    // both paths come from dir.file().
    ScratchDir dir;
    const std::string films = dir.file("films.dbf");
    const std::string dos = dir.file("dos.dbf");
    int m_csvs = 0;
};

// BOM, CR LF, header names in any case and order, quoted commas, line breaks and doubled
// quotes, memo text, a short row (the rest blank), an empty line: what a spreadsheet exports.
TEST_F(ToolImport, AppendsRowsThatBothPeersReadBack) {
    // The columns come as NOTAS, NOME, VALOR, DATA, unlike the table's order, so values land right
    // only if matched by name. The last row gives two of the four values, which leaves VALOR and
    // DATA blank.
    const std::string in =
        csv("\xEF\xBB\xBFnotas,Nome,valor,DATA\r\n"
            "\"linha um\r\nlinha \"\"dois\"\"\",\"Ação, sim\",12.5,2024-02-29\r\n"
            "\r\n"
            "sem data,Só nome\r\n");
    const auto r = runTool({"import", films, in});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("2 registro(s)"));

    // The rows from dbfread are compared whole; from dbf only the record count and two cells are
    // printed, the first imported row's NOME and the second's NOTAS.
    const auto py = runPython(
        "import sys, dbfread, dbf\n"
        "rows = [[str(v) for v in r.values()] for r in dbfread.DBF(sys.argv[1], "
        "encoding='cp1252')]\n"
        "t = dbf.Table(sys.argv[1], codepage='cp1252'); t.open()\n"
        "peer = [[str(v).rstrip() for v in r] for r in t]\n"
        "print(repr(rows)); print(len(peer), peer[1][0], peer[2][3])\n",
        {films});
    // Exit code 127 stands for a missing interpreter; the import's own exit code and message have
    // already been checked by then.
    if (py.exitCode == 127) GTEST_SKIP() << "no /usr/bin/python3";
    ASSERT_EQ(py.exitCode, 0) << py.err;
    // repr() escapes the line break, so the expected text holds a literal backslash before r and
    // n; the doubled quotes have become single ones.
    EXPECT_EQ(py.out,
              "[['Velho', '1.0', '2000-01-01', 'memo velho'], "
              "['Ação, sim', '12.5', '2024-02-29', 'linha um\\r\\nlinha \"dois\"'], "
              "['Só nome', 'None', 'None', 'sem data']]\n"
              "3 Ação, sim sem data\n");
}

TEST_F(ToolImport, MemoTextGoesToAnotherCodePage) {
    const auto r = runTool({"import", dos, csv("obs,nome\nJoão e Conceição,Dois\n")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The dump is in UTF-8, so the accents match only if the conversions into and out of the
    // table's code page agree.
    const auto dump = runTool({"dump", dos});
    EXPECT_THAT(dump.out, HasSubstr("Dois,João e Conceição\r\n"));
}

// `what` also becomes the test's name, so it must stay unique once every character that isn't
// alphanumeric has turned into an underscore.
struct BadCsv {
    const char* what;
    const char* table;  // "films" or "dos"
    const char* text;
    const char* expected;  // in the message
};

void PrintTo(const BadCsv& c, std::ostream* os) { *os << c.what; }

// ToolImport already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ToolImportRefuses : public ToolImport, public ::testing::WithParamInterface<BadCsv> {};

TEST_P(ToolImportRefuses, NamingTheLineAndWritingNothing) {
    const BadCsv& c = GetParam();
    // Compared as std::string because == on two const char* would compare addresses.
    const bool isDos = std::string(c.table) == "dos";
    const std::string dbf = isDos ? dos : films;
    const std::string memo = dir.file(isDos ? "dos.dbt" : "films.dbt");
    const std::string before = bytes(dbf, memo);
    const auto r = runTool({"import", dbf, csv(c.text)});
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_THAT(r.err, HasSubstr(c.expected));
    EXPECT_EQ(bytes(dbf, memo), before);
}

// The good rows before a bad one are never written either.
INSTANTIATE_TEST_SUITE_P(
    , ToolImportRefuses,
    ::testing::Values(
        BadCsv{"empty file", "films", "", "falta a linha de cabeçalho"},
        BadCsv{"no header, data first", "films", "Alpha,1.50\n",
               "linha 1, coluna 1: campo desconhecido \"Alpha\""},
        BadCsv{"unknown field", "films", "NOME,PRECO\nA,1\n",
               "linha 1, coluna 2: campo desconhecido \"PRECO\""},
        BadCsv{"field twice", "films", "nome,Valor,NOME\n",
               "linha 1, coluna 3: campo NOME nomeado mais de uma vez"},
        BadCsv{"nameless column", "films", "NOME,,VALOR\n", "linha 1, coluna 2: coluna sem nome"},
        BadCsv{"more columns than the header", "films", "NOME\nA\nB,C\n",
               "linha 3: 2 colunas, mas o cabeçalho tem 1"},
        BadCsv{"bad number", "films", "NOME,VALOR\nA,1.5\nB,1,5\n", "linha 3"},
        BadCsv{"bad number, no extra column", "films", "VALOR\n1.5\nabc\n",
               "linha 3: Campo VALOR: valor \"abc\" inválido"},
        BadCsv{"number too wide", "films", "VALOR\n12345.5\n", "linha 2"},
        BadCsv{"bad date", "films", "DATA\n2023-02-29\n", "linha 2: Campo DATA"},
        BadCsv{"too wide", "films", "NOME\nDez letras\nOnze letras\n", "linha 3: Campo NOME"},
        BadCsv{"not in Windows-1252", "films", "NOME\n\xE4\xB8\x80\n", "linha 2: Campo NOME"},
        BadCsv{"not UTF-8", "films", "NOME\nA\xE7\xE3o\n", "linha 2: Campo NOME"},
        BadCsv{"not in code page 850", "dos", "NOME\n\xE2\x82\xAC\n", "linha 2"},
        BadCsv{"memo not in code page 850", "dos", "OBS\n\xE2\x82\xAC 10\n", "linha 2: Campo OBS"},
        BadCsv{"quote never closed", "films", "NOME\nA\n\"abc\n\n",
               "linha 3: campo entre aspas não fechado"},
        BadCsv{"quote inside a bare field", "films", "NOME\nab\"c\n",
               "linha 2: aspas dentro de um campo"},
        BadCsv{"text after the closing quote", "films", "NOME\n\"ab\"c\n",
               "linha 2: texto depois das aspas"},
        BadCsv{"lines counted inside quotes", "films", "NOME,NOTAS\nA,\"x\r\ny\nz\"\nB,\"w\",1\n",
               "linha 5: 3 colunas"}),
    [](const auto& info) {
        std::string name;
        // The cast is needed because isalnum is undefined for negative char values other than EOF.
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
