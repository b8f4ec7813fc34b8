// Every table of the corpus in tests/data opens, or fails with a message naming the file and the
// fault; what opens reads as python3-dbfread reads it, where dbfread reads that level right.
#include <gtest/gtest.h>

#include <filesystem>

#include "DbaseTestSupport.h"
#include "PeerRecords.h"
#include "platform/dbase/Table.h"

namespace {

struct CorpusFile {
    const char* name;
    const char* companion;  // memo file copied beside it, or nullptr
    int records;            // header count as we read it; -1: must fail to open
    const char* fault;      // part of the message when it fails
    const char* encoding;   // dbfread's codec for the comparison, nullptr: no comparison
};

// dbfread cannot judge level 7 (it cannot read 48-byte descriptors), dBASE IV memos (it
// assumes 512-byte blocks and a length without the 8-byte prefix: only dbase_8b's table
// fields are compared), nor Visual FoxPro varchar fields (it keeps the length byte), nor
// records whose flag byte is neither blank nor '*' (mazovia's are NUL: dBASE takes them as
// live, dbfread drops them).
const CorpusFile kCorpus[] = {
    {"dbase_02.dbf", nullptr, -1, "0x02", nullptr},
    {"dbase_03.dbf", nullptr, 14, nullptr, "cp1252"},
    {"dbase_83.dbf", "dbase_83.dbt", 67, nullptr, "cp1252"},
    {"dbase_83_missing_memo.dbf", nullptr, -1, "dbase_83_missing_memo.DBT", nullptr},
    {"dbase_8b.dbf", "dbase_8b.dbt", 10, nullptr, nullptr},  // compared below
    {"dbase_8c.dbf", nullptr, -1, "memo", nullptr},
    {"dbase_30.dbf", "dbase_30.fpt", 34, nullptr, "cp1252"},
    {"dbase_31.dbf", nullptr, 77, nullptr, "cp1252"},
    {"dbase_32.dbf", nullptr, 1, nullptr, nullptr},
    {"dbase_f5.dbf", "dbase_f5.fpt", 975, nullptr, "cp1252"},
    {"cp1251.dbf", nullptr, 4, nullptr, "cp1251"},
    {"dbase_03_cyrillic.dbf", nullptr, 2, nullptr, "cp1252"},
    {"mazovia.dbf", nullptr, 2, nullptr, nullptr},
    {"calls.dbf", "calls.FPT", 16, nullptr, "cp1252"},
    {"contacts.dbf", "contacts.FPT", 5, nullptr, "cp1252"},
    {"setup.dbf", nullptr, 3, nullptr, "cp1252"},
    {"types.dbf", nullptr, 2, nullptr, "cp1252"},
    {"polygon.dbf", nullptr, -1, "polygon.dbf", nullptr},
};

class Corpus : public ::testing::TestWithParam<CorpusFile> {};

}  // namespace

TEST_P(Corpus, OpensOrFailsClearlyAndAgreesWithDbfread) {
    const CorpusFile& c = GetParam();
    const std::string corpus = DBASE_CORPUS_DIR;
    if (!std::filesystem::exists(corpus + "/" + c.name)) GTEST_SKIP() << "no corpus at " << corpus;
    dbtest::TempDir dir;
    dbtest::copyFile(corpus + "/" + c.name, dir.file(c.name));
    if (c.companion) dbtest::copyFile(corpus + "/" + c.companion, dir.file(c.companion));

    if (c.records < 0) {
        try {
            dbase::Table::open(dir.file(c.name));
            FAIL() << c.name << " opened";
        } catch (const dbase::DbfError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.name), std::string::npos) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
        return;
    }
    auto table = dbase::Table::open(dir.file(c.name));
    EXPECT_EQ(table->recordCount(), static_cast<dbase::RecNo>(c.records));
    // Every live record decodes, memo texts included, and reads the same as views (one
    // RecordFields for the whole walk, as a walk uses it).
    dbase::RecordFields fields;
    for (dbase::RecNo n : table->select(nullptr)) {
        const dbase::Record record = table->read(n);
        EXPECT_EQ(record.values.size(), table->fields().size());
        table->readFields(n, fields);
        EXPECT_EQ(fields.record().values, record.values) << c.name << " record " << n;
        EXPECT_EQ(fields.deleted, record.deleted);
    }
    if (c.encoding && dbtest::havePythonPeers()) {
        dbtest::expectSameRecords(dbtest::engineRecords(*table),
                                  dbtest::dbfreadRecords(dir.file(c.name), c.encoding), c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(AllFiles, Corpus, ::testing::ValuesIn(kCorpus), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});
