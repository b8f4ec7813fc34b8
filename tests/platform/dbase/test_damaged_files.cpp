// Damaged tables and memo files: a clear error naming the file and the fault, nothing read
// past an end, nothing written. Also built with the sanitizers.
#include <gtest/gtest.h>

#include <functional>

#include "DbaseTestSupport.h"
#include "platform/dbase/Table.h"

namespace {

using dbtest::FieldSpec;

const std::vector<FieldSpec> kFields = {{"TITULO", 'C', 10}, {"ANO", 'N', 4}, {"SINOPSE", 'M', 10}};

// A sound dBASE III table with memo: record 1 points at block 1, record 2 has no memo.
struct Files {
    std::string dbf;
    // An empty string stands for a memo file that does not exist: the test then neither writes it
    // nor compares it.
    std::string dbt;
};

Files soundFiles() {
    dbtest::DbfImage image;
    image.version = 0x83;
    image.fields = kFields;
    image.records = {dbtest::recordBytes(kFields, {"Ran", "1985", "1"}),
                     dbtest::recordBytes(kFields, {"Kagemusha", "1980", ""})};
    // Block 0 is the memo header, whose first byte is the low byte of the next free block number,
    // here 2. Block 1 therefore starts at byte 512, its text ends at the two 0x1A bytes, and the
    // padding to 1024 completes the block.
    std::string dbt(512, '\0');
    dbt[0] = 2;
    dbt += "Um senhor e seus filhos.\x1A\x1A";
    dbt.resize(1024, '\0');
    return {image.bytes(), dbt};
}

// Overwrites two bytes in place, low byte first: 4000 is 0x0FA0 and is stored as A0 0F. Both
// positions must already exist in the string.
void putLe16(std::string& s, std::size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

struct Damage {
    const char* name;
    std::function<void(Files&)> apply;
    const char* fault;  // part of the message
    bool failsOnOpen;   // else the open succeeds and reading record 1 fails
};

// Offsets follow the sound table: a 32-byte header, three 32-byte descriptors and a terminator
// make 129 bytes, then come records of 25. The header length is at byte 8, the record length at
// byte 10, and a field's type at byte 11 of its descriptor. Record 1's memo pointer is at 129 + 1
// + 14 = 144, after the deletion flag, TITULO and ANO.
const Damage kDamages[] = {
    {"TruncatedHeader", [](Files& f) { f.dbf.resize(20); }, "truncado", true},
    {"HeaderLongerThanFile", [](Files& f) { putLe16(f.dbf, 8, 4000); }, "truncado", true},
    {"HeaderTooShortForDescriptors", [](Files& f) { putLe16(f.dbf, 8, 40); }, "terminador", true},
    {"HeaderBelowMinimum", [](Files& f) { putLe16(f.dbf, 8, 10); }, "cabeçalho", true},
    {"RecordLengthDoesNotFitFields", [](Files& f) { putLe16(f.dbf, 10, 30); },
     "tamanho de registro", true},
    {"UnknownFieldType", [](Files& f) { f.dbf[32 + 32 + 11] = 'X'; },
     "tipo de campo desconhecido (X)", true},
    {"ImpossibleDateWidth", [](Files& f) { f.dbf[32 + 11] = 'D'; },
     "tamanho 10 inválido para o tipo D", true},
    {"UnknownVersion", [](Files& f) { f.dbf[0] = '\x77'; }, "0x77", true},
    {"MissingTerminator", [](Files& f) { f.dbf[32 + 3 * 32] = ' '; }, "", true},
    {"MemoPointerPastMemoEnd",
     [](Files& f) { f.dbf.replace(32 + 3 * 32 + 1 + 1 + 14, 10, "        99"); }, "bloco 99", true},
    {"MissingMemoFile", [](Files& f) { f.dbt.clear(); }, "Filme.DBT", true},
    {"TruncatedMemoHeader", [](Files& f) { f.dbt.resize(3); }, "memo", true},
    // A memo that starts inside the file but whose stated length runs past its end.
    {"MemoLengthPastEnd",
     [](Files& f) {
         // A dBASE IV style block: the mark FF FF 08 00, then the little-endian length 0x00100000,
         // or 1,048,576 bytes, in a file cut to 600. The pointer to block 1 stays valid, so the
         // fault shows only when the memo is read.
         f.dbt.replace(512, 8, std::string("\xFF\xFF\x08\x00\x00\x10\x00\x00", 8));
         f.dbt.resize(600);
     },
     "passa do fim", false},
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

}  // namespace

TEST_P(DamagedFile, GivesAClearErrorAndWritesNothing) {
    dbtest::TempDir dir;
    Files files = soundFiles();
    GetParam().apply(files);
    const std::string dbf = dir.file("Filme.DBF");
    dbtest::writeAll(dbf, files.dbf);
    if (!files.dbt.empty()) dbtest::writeAll(dir.file("Filme.DBT"), files.dbt);

    std::string message;
    try {
        auto table = dbase::Table::open(dbf);
        // A failed assertion leaves the test here, so the read below runs only for damage that
        // opening lets through.
        ASSERT_FALSE(GetParam().failsOnOpen) << "opened";
        table->read(1);
        FAIL() << "read a damaged memo";
    } catch (const dbase::DbfError& e) {
        message = e.what();
    }
    // The extension is left out because the fault may lie in the table or in its memo file.
    EXPECT_NE(message.find("Filme."), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().fault), std::string::npos) << message;
    // Emptying must refuse the same damage, and it runs before the byte comparisons so that they
    // cover it too.
    if (GetParam().failsOnOpen) {
        EXPECT_THROW(dbase::Table::emptyFile(dbf), dbase::DbfError);
    }
    EXPECT_EQ(dbtest::readAll(dbf), files.dbf);
    if (!files.dbt.empty()) {
        EXPECT_EQ(dbtest::readAll(dir.file("Filme.DBT")), files.dbt);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedFile, CountBeyondTheRecordsPresentReadsWholeRecordsAndAppendsAfterThem) {
    dbtest::TempDir dir;
    Files files = soundFiles();
    files.dbf[4] = 9;                         // the header claims nine records
    // The sound file is 129 + 2 * 25 + 1 = 180 bytes; the 160 left hold record 1 and a 6-byte
    // fragment of record 2.
    files.dbf.resize(files.dbf.size() - 20);  // and the second is cut short
    const std::string dbf = dir.file("Filme.DBF");
    dbtest::writeAll(dbf, files.dbf);
    dbtest::writeAll(dir.file("Filme.DBT"), files.dbt);
    auto table = dbase::Table::open(dbf);
    EXPECT_EQ(table->recordCount(), 1u);
    EXPECT_EQ(table->read(1).values[2], "Um senhor e seus filhos.");
    EXPECT_THROW(table->read(2), dbase::DbfError);
    dbase::Record r = table->blankRecord();
    r.values[0] = "Dersu";
    // The new record takes number 2, over the fragment, not number 10 as the header's count would
    // suggest.
    EXPECT_EQ(table->append(r), 2u);
    const std::string after = dbtest::readAll(dbf);
    EXPECT_EQ(after[4], 2);  // the count now matches what the file holds
    EXPECT_EQ(after.size(), 32 + 3 * 32 + 1 + 2 * 25 + 1u);
    EXPECT_EQ(dbase::Table::open(dbf)->read(2).values[0], "Dersu");
}
