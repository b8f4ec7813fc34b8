// The search over many records' field texts (the title list's incremental search), checked
// against reading each record's field one by one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "DbaseTestSupport.h"
#include "platform/dbase/Table.h"

using dbase::RecNo;
using dbase::Table;
using dbtest::DbfImage;
using dbtest::FieldSpec;

namespace {

const std::vector<FieldSpec> kFields = {{"numero", 'N', 5, 0}, {"TITULO", 'C', 12}};

// Titles in cp850 bytes: 0x87 is ç, 0x82 é; some padded with NULs instead of blanks, some
// with a byte Windows-1252 has no character for (0xB0, read as '?').
std::string storedTitle(int n) {
    static const char* const kTitles[] = {
        "Ca\x87"
        "ador",
        "Casablanca",
        "caf\x82",
        "Ran",
        "Ran",
        "Casa\xB0",
        "Metr\x82",
        ""};
    return kTitles[n % 8];
}

DbfImage cp850Films(int count) {
    DbfImage image;
    image.driverId = 0x02;  // cp850
    image.fields = kFields;
    for (int n = 0; n < count; ++n) {
        std::string record = dbtest::recordBytes(kFields, {std::to_string(n + 1), storedTitle(n)});
        // Every third record pads its title with NULs, as some writers do.
        if (n % 3 == 0)
            for (std::size_t at = 5 + storedTitle(n).size(); at < record.size(); ++at)
                record[at] = '\0';
        image.records.push_back(record);
    }
    return image;
}

// What findFirst must answer: the first of `records` whose field, read alone, matches.
std::ptrdiff_t firstByReadField(Table& table, const std::vector<RecNo>& records, int field,
                                const std::function<bool(std::string_view)>& matches) {
    for (std::size_t i = 0; i < records.size(); ++i)
        if (matches(table.readField(records[i], field))) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

}  // namespace

// Random record orders (longer than the walk's look-ahead) and prefixes, over a text field of
// a converted code page and a number field: the answer and the text each match is shown are
// those of reading the records one by one.
TEST(FindFirst, AgreesWithReadingEachRecord) {
    dbtest::TempDir dir;
    const std::string path = dir.file("Filme.DBF");
    dbtest::writeAll(path, cp850Films(64).bytes());
    auto table = Table::open(path);
    const std::vector<std::string> prefixes = {"Ca\xE7", "Casa",     "caf\xE9", "Ran", "Casa?",
                                               "",       "Metr\xE9", "Z",       "1",   "6"};
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        std::vector<RecNo> records;
        const int length = 1 + static_cast<int>(random() % 64);
        for (int i = 0; i < length; ++i) records.push_back(1 + random() % 64);
        for (int field : {0, 1}) {
            for (const std::string& prefix : prefixes) {
                std::vector<std::string> seen;
                auto matches = [&](std::string_view text) {
                    seen.emplace_back(text);
                    return text.substr(0, prefix.size()) == prefix;
                };
                const std::ptrdiff_t hit = table->findFirst(records, field, matches);
                const std::vector<std::string> seenBySearch = std::move(seen);
                seen.clear();
                EXPECT_EQ(hit, firstByReadField(*table, records, field, matches))
                    << "field " << field << " prefix \"" << prefix << "\" round " << round;
                EXPECT_EQ(seenBySearch, seen) << "field " << field << " round " << round;
            }
        }
    }
    // Some answers spelled out: the converted bytes, the unmapped one, trailing NULs trimmed.
    std::vector<RecNo> all;
    for (RecNo n = 1; n <= 64; ++n) all.push_back(n);
    auto is = [](std::string wanted) {
        return [wanted](std::string_view t) { return t == wanted; };
    };
    EXPECT_EQ(table->findFirst(all, 1,
                               is("Ca\xE7"
                                  "ador")),
              0);
    EXPECT_EQ(table->findFirst(all, 1, is("caf\xE9")), 2);
    EXPECT_EQ(table->findFirst(all, 1, is("Casa?")), 5);
    EXPECT_EQ(table->findFirst(std::vector<RecNo>{16}, 1, is("")), 0);  // NUL-padded, empty
    EXPECT_EQ(table->findFirst(all, 0, is("7")), 6);
}

// A record past those this process has read (another program appended it) is read from the
// file; a record that is not there fails as a read of it would.
TEST(FindFirst, ReadsRecordsAnotherProgramAppended) {
    dbtest::TempDir dir;
    const std::string path = dir.file("Filme.DBF");
    dbtest::writeAll(path, cp850Films(20).bytes());
    auto table = Table::open(path);
    dbtest::writeAll(path, cp850Films(24).bytes());
    auto isMetro = [](std::string_view text) { return text == "Metr\xE9"; };
    EXPECT_EQ(table->findFirst(std::vector<RecNo>{1, 2, 23}, 1, isMetro), 2);
    EXPECT_EQ(table->findFirst(std::vector<RecNo>{}, 1, isMetro), -1);
    EXPECT_THROW(table->findFirst(std::vector<RecNo>{1, 30}, 1, isMetro), dbase::DbfError);
}
