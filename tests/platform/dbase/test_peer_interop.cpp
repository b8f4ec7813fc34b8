// Tables written by python3-dbf read as python3-dbfread reads them; tables we wrote read back
// in both peers exactly as we wrote them, accents, memos and delete marks included.
#include <gtest/gtest.h>

#include <filesystem>

#include "DbaseTestSupport.h"
#include "PeerRecords.h"
#include "platform/dbase/Table.h"

namespace {

// One row per table type the tests run on. `codePage` goes both to dbf when the table is made and
// to dbfread when it is read back; `version` is the byte expected at the head of the file.
struct PeerKind {
    const char* name;
    const char* dbfType;  // python3-dbf's dbf_type
    const char* codePage;
    std::uint8_t version;
};

// The two dBase III rows differ only in code page, so the same text is stored as different bytes:
// "ç" is 0x87 in cp850 and 0xE7 in cp1252.
const PeerKind kKinds[] = {
    {"dBase3_cp850", "db3", "cp850", 0x83},
    {"dBase3_cp1252", "db3", "cp1252", 0x83},
    {"FoxPro", "fp", "cp1252", 0xF5},
    {"VisualFoxPro", "vfp", "cp1252", 0x30},
};

// Makes Filme.dbf: four records, the third deleted.
const char* kMakeTable = R"PY(
import sys, datetime, dbf
path, kind, codepage = sys.argv[1:4]
t = dbf.Table(path, 'TITULO C(20); NUMERO N(7,2); DATA D; VISTO L; SINOPSE M', dbf_type=kind, codepage=codepage)
t.open(dbf.READ_WRITE)
t.append(('Coração Valente', 12.5, datetime.date(1995, 5, 24), True, 'Épico escocês, três horas.\r\nSegunda linha ç ã õ.'))
t.append(('Ana', None, None, None, ''))
t.append(('Apagado', 3, datetime.date(2001, 1, 1), False, 'não deve aparecer'))
t.append(('Ônibus 174', -7.25, datetime.date(2002, 10, 11), False, 'x' * 700))
dbf.delete(t[2])
t.close()
)PY";

class Peers : public ::testing::TestWithParam<PeerKind> {
protected:
    // The skip returns from here and keeps the test body from running. The folder has to exist
    // before the script creates its table in it.
    void SetUp() override {
        if (!dbtest::havePythonPeers()) GTEST_SKIP() << "python3 with dbf and dbfread is missing";
        std::filesystem::create_directory(folder);
        dbtest::runPython(kMakeTable, {path, GetParam().dbfType, GetParam().codePage});
    }
    dbtest::TempDir dir;
    // A folder name with an apostrophe and a blank: the peers get the path as it is.
    std::string folder = dir.file("Filmes d'Ana");
    // Built from `folder`, itself built from `dir`: members are initialised in declaration order,
    // so these three must stay in this sequence.
    std::string path = folder + "/Filme.dbf";
};

// Record values come in cp1252 whatever the file's code page, while the literals they are compared
// with here are UTF-8.
std::vector<std::string> utf8(const dbase::Record& record) {
    std::vector<std::string> out;
    for (const auto& v : record.values) out.push_back(dbtest::toUtf8(v));
    return out;
}

}  // namespace

TEST_P(Peers, WeReadWhatDbfWroteAsDbfreadDoes) {
    auto table = dbase::Table::open(path);
    EXPECT_EQ(table->versionByte(), GetParam().version);
    EXPECT_EQ(table->recordCount(), 4u);
    // A delete mark hides record 3 from the selection but neither renumbers record 4 nor lowers
    // the record count.
    EXPECT_EQ(table->select(nullptr), (std::vector<dbase::RecNo>{1, 2, 4}));
    EXPECT_TRUE(table->read(3).deleted);
    EXPECT_EQ(utf8(table->read(1))[0], "Coração Valente");
    EXPECT_EQ(utf8(table->read(1))[4], "Épico escocês, três horas.\r\nSegunda linha ç ã õ.");
    dbtest::expectSameRecords(dbtest::engineRecords(*table),
                              dbtest::dbfreadRecords(path, GetParam().codePage), GetParam().name);
}

// The inner block destroys the table before the peers open the file from their own processes.
TEST_P(Peers, PeersReadWhatWeWrote) {
    {
        auto table = dbase::Table::open(path);
        dbase::Record first = table->read(1);
        first.values[0] = "Cora\xE7\xE3o Valente II";
        first.values[1] = "99.99";
        first.values[4] = std::string(1500, 'L') + " fim \xE9";  // longer than the old memo
        table->rewrite(1, first);
        table->markDeleted(2);
        dbase::Record added = table->blankRecord();
        added.values = {"S\xE3o Paulo", "-0.5", "20240229", "T", "mem\xF3ria"};
        EXPECT_EQ(table->append(added), 5u);
        dbase::Record shorter = table->read(4);
        // Replaces a memo of 700 letters, so a stale length or end mark would show up as leftover
        // text after "curto".
        shorter.values[4] = "curto";
        table->rewrite(4, shorter);
    }
    // The first column is the delete mark. Record 2 was marked by us and record 3 by dbf, and both
    // keep their place.
    const std::vector<std::vector<std::string>> expected = {
        {"", "Coração Valente II", "99.99", "19950524", "T", std::string(1500, 'L') + " fim é"},
        {"*", "Ana", "", "", "", ""},
        {"*", "Apagado", "3", "20010101", "F", "não deve aparecer"},
        {"", "Ônibus 174", "-7.25", "20021011", "F", "curto"},
        {"", "São Paulo", "-0.5", "20240229", "T", "memória"},
    };
    auto dbfRows = dbtest::dbfRecords(path);
    dbtest::expectSameRecords(dbfRows, expected, std::string(GetParam().name) + " read by dbf");

    std::vector<std::vector<std::string>> live;
    for (const auto& row : expected) {
        // dbfread's rows leave out deleted records and have no mark column, so records 1, 4 and 5
        // remain, each without its first cell.
        if (row[0].empty()) live.emplace_back(row.begin() + 1, row.end());
    }
    dbtest::expectSameRecords(dbtest::dbfreadRecords(path, GetParam().codePage), live,
                              std::string(GetParam().name) + " read by dbfread");
}

INSTANTIATE_TEST_SUITE_P(Kinds, Peers, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return info.param.name; });
