// Equalities answered by walking the stored bytes give exactly what the value indexes give, and
// both exactly what decoding every live record gives, for any stored bytes: pads of blanks and
// NULs, bytes a code page cannot show in Windows-1252 (they all read '?'), values as long as
// the field or longer, values ending in a blank or a NUL, deleted records. And a table switches
// from scanning a field to its index once the scans have paid for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DbaseTestSupport.h"
#include "platform/dbase/Condition.h"
#include "platform/dbase/EqualityScan.h"
#include "platform/dbase/PosixFile.h"
#include "platform/dbase/StringConstant.h"
#include "platform/dbase/TableContent.h"

namespace dbase {
namespace {

using Terms = std::vector<std::pair<int, std::string>>;

// Text fields shorter than a word, one word, a word and a bit, several words; and the other
// types, which are compared on their decoded text.
const std::vector<dbtest::FieldSpec> kFields = {
    {"UM", 'C', 1},     {"CINCO", 'C', 5},    {"OITO", 'C', 8}, {"TREZE", 'C', 13},
    {"VINTE", 'C', 20}, {"VALOR", 'N', 6, 2}, {"DATA", 'D', 8}, {"SIM", 'L', 1}};

// Stored bytes worth mixing: letters, a blank and a NUL inside the text, '?', bytes that are
// letters in one page and another letter or nothing in the next (0x82 0xE9 0x81 0xFF), box
// drawing (0xB0 0xDB: no Windows-1252 character in cp437 and cp850).
const std::string kTextBytes =
    std::string("ab ?", 4) + std::string(1, '\0') + "\x82\xE9\x81\xFF\xB0\xDB";

char pick(std::mt19937& random, const std::string& from) { return from[random() % from.size()]; }

// One record's bytes after the deletion flag.
std::string randomRecord(std::mt19937& random) {
    std::string bytes;
    for (const auto& field : kFields) {
        const auto length = static_cast<std::size_t>(field.length);
        std::string value;
        if (field.type == 'C') {
            // Short texts from a few bytes, so that records share values.
            const std::size_t used = random() % 3 == 0 ? length : random() % (length + 1);
            for (std::size_t i = 0; i < used; ++i)
                value += pick(random, random() % 2 ? "ab" : kTextBytes);
        } else if (field.type == 'N') {
            const char* numbers[] = {"  1.50", "   1.5", "  -0.0", "******", "      ", "  2.00"};
            value = numbers[random() % 6];
        } else if (field.type == 'D') {
            const char* dates[] = {"20240115", "00000000", "        ", "2024011x", "19991231"};
            value = dates[random() % 5];
        } else {
            value = std::string(1, pick(random, "TF? "));
        }
        // The pad: blanks, NULs or both.
        while (value.size() < length) value += random() % 3 == 0 ? '\0' : ' ';
        bytes += value;
    }
    return bytes;
}

std::string writeRandomTable(const std::string& path, std::uint8_t driverId, std::mt19937& random) {
    dbtest::DbfImage image;
    image.driverId = driverId;
    image.fields = kFields;
    const int count = static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
        image.records.push_back(randomRecord(random));
        image.deleted.push_back(random() % 5 == 0);
    }
    dbtest::writeAll(path, image.bytes());
    return path;
}

std::shared_ptr<TableContent> loadContent(const std::string& path) {
    const auto file = PosixFile::open(path);
    return TableContent::load(*file);
}

// The values worth asking for: those some records hold and near misses of them (a blank or a
// NUL after, one byte more, a field's length of '?'), the empty value, and random texts.
std::vector<std::string> probesOf(const TableContent& content, int field, std::mt19937& random) {
    std::vector<std::string> probes = {"", " ", std::string(1, '\0'), "?", "a", "ab", "\xE9"};
    const auto length = static_cast<std::size_t>(content.layout().fields[field].length);
    probes.push_back(std::string(length, '?'));
    probes.push_back(std::string(length, 'a'));
    probes.push_back(std::string(length + 1, 'a'));
    std::string scratch;
    for (RecNo n = 1; n <= content.count() && n <= 12; ++n) {
        const std::string held(content.codec().decodeView(field, content.field(n, field), scratch));
        probes.push_back(held);
        probes.push_back(held + " ");
        probes.push_back(held + std::string(1, '\0'));
        probes.push_back(held + "a");
        if (!held.empty()) probes.push_back(held.substr(0, held.size() - 1));
    }
    for (int i = 0; i < 4; ++i) {
        std::string text;
        for (std::size_t k = random() % (length + 1); k > 0; --k) text += pick(random, kTextBytes);
        probes.push_back(text);
    }
    return probes;
}

// What the equalities mean: decoding each live record's fields and comparing.
std::vector<RecNo> byDecoding(const TableContent& content, const Terms& terms) {
    std::vector<RecNo> out;
    std::string scratch;
    for (RecNo n = 1; n <= content.count(); ++n) {
        if (content.isDeleted(n)) continue;
        for (const auto& [field, value] : terms) {
            if (content.codec().decodeView(field, content.field(n, field), scratch) == value) {
                out.push_back(n);
                break;
            }
        }
    }
    return out;
}

// A condition's text from `terms`, some of them in parentheses.
std::string conditionText(const Terms& terms, std::mt19937& random) {
    std::string text;
    int open = 0;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        if (i > 0) text += " or ";
        if (i + 1 < terms.size() && random() % 3 == 0) {
            text += "(";
            ++open;
        }
        text += kFields[static_cast<std::size_t>(terms[i].first)].name + " = " +
                stringConstant(terms[i].second);
        if (open > 0 && random() % 2 == 0) {
            text += ")";
            --open;
        }
    }
    return text + std::string(static_cast<std::size_t>(open), ')');
}

TEST(EqualityScan, GivesWhatTheIndexesAndDecodingGive) {
    std::mt19937 random(20261221);
    dbtest::TempDir dir;
    // Windows-1252 itself, cp850 and cp437.
    for (const std::uint8_t driverId : {0x57, 0x02, 0x01}) {
        for (int table = 0; table < 12; ++table) {
            const std::string path =
                writeRandomTable(dir.file("T" + std::to_string(table) + ".DBF"), driverId, random);
            const auto content = loadContent(path);
            const int fieldCount = static_cast<int>(kFields.size());
            std::vector<std::vector<std::string>> probes;
            std::vector<int> every;
            for (int f = 0; f < fieldCount; ++f) {
                probes.push_back(probesOf(*content, f, random));
                every.push_back(f);
            }
            content->buildIndexes(every);
            const auto randomTerm = [&] {
                const int f = static_cast<int>(random() % kFields.size());
                const auto& values = probes[static_cast<std::size_t>(f)];
                return std::make_pair(f, values[random() % values.size()]);
            };
            const auto expectSame = [&](const Terms& terms, const std::string& what) {
                const std::vector<RecNo> expected = byDecoding(*content, terms);
                const std::string where = "driver " + std::to_string(driverId) + ", table " +
                                          std::to_string(table) + ": " + what;
                EXPECT_EQ(EqualityScan(*content, terms).run(), expected) << where << " (scan)";
                EXPECT_EQ(content->findEqual(terms), expected) << where << " (index)";
            };
            // Every probe alone on its field.
            for (int f = 0; f < fieldCount; ++f) {
                for (const std::string& value : probes[static_cast<std::size_t>(f)])
                    expectSame({{f, value}}, kFields[static_cast<std::size_t>(f)].name + " = " +
                                                 stringConstant(value));
            }
            // Ors over several fields (or one field twice), as written and as parsed.
            for (int round = 0; round < 40; ++round) {
                Terms terms;
                for (std::size_t k = 2 + random() % 5; k > 0; --k) terms.push_back(randomTerm());
                const std::string text = conditionText(terms, random);
                expectSame(terms, text);
                const auto parsed = Condition::parse(text)->bind(content->layout().fields);
                ASSERT_TRUE(parsed->equalities()) << text;
                expectSame(*parsed->equalities(), "parsed " + text);
            }
        }
    }
}

// A table of names in a text field and a second text field; `count` records, record n holding
// name n % 7 in NOME and name n % 3 in OUTRO.
class ScanThenIndex : public ::testing::Test {
protected:
    static std::string nameOf(int n) { return "Nome " + std::to_string(n); }
    static std::string recordOf(int nome, int outro, bool deleted = false) {
        return (deleted ? "*" : " ") +
               dbtest::recordBytes(kTableFields, {nameOf(nome), nameOf(outro)});
    }
    void SetUp() override {
        dbtest::DbfImage image;
        image.fields = kTableFields;
        for (int n = 1; n <= 40; ++n) image.records.push_back(recordOf(n % 7, n % 3).substr(1));
        dbtest::writeAll(path, image.bytes());
        content = loadContent(path);
    }
    void expectRight(const Terms& terms, const std::string& when) {
        EXPECT_EQ(content->findEqual(terms), byDecoding(*content, terms)) << when;
    }

    static inline const std::vector<dbtest::FieldSpec> kTableFields = {{"NOME", 'C', 12},
                                                                       {"OUTRO", 'C', 12}};
    dbtest::TempDir dir;
    std::string path = dir.file("Nomes.DBF");
    std::shared_ptr<TableContent> content;
};

TEST_F(ScanThenIndex, AFieldGetsItsIndexAfterTheScansThatPayForIt) {
    constexpr int kScans = TableContent::kScansBeforeIndex;
    for (int i = 0; i < kScans; ++i) {
        expectRight({{0, nameOf(i % 7)}}, "scan " + std::to_string(i));
        ASSERT_FALSE(content->hasIndex(0)) << "after scan " << i;
    }
    // The scans have paid: this lookup is the index's.
    expectRight({{0, nameOf(3)}}, "first from the index");
    EXPECT_TRUE(content->hasIndex(0));
    EXPECT_FALSE(content->hasIndex(1));
    // Or over both fields: NOME has its index, OUTRO is scanned (the whole condition with
    // it) until it pays too, then both come from the indexes.
    for (int i = 0; i < kScans; ++i) {
        expectRight({{1, nameOf(i % 3)}, {0, nameOf(i % 7)}, {1, nameOf(5)}},
                    "or " + std::to_string(i));
        ASSERT_FALSE(content->hasIndex(1)) << "after or " << i;
    }
    expectRight({{1, nameOf(1)}, {0, nameOf(2)}}, "or from the indexes");
    EXPECT_TRUE(content->hasIndex(1));
}

TEST_F(ScanThenIndex, AnOrOverFieldsCountsEachFieldOnce) {
    // NOME twice in one condition is one scan of NOME.
    for (int i = 0; i < TableContent::kScansBeforeIndex; ++i)
        expectRight({{0, nameOf(1)}, {0, nameOf(2)}, {1, nameOf(0)}}, "scan " + std::to_string(i));
    EXPECT_FALSE(content->hasIndex(0));
    EXPECT_FALSE(content->hasIndex(1));
    expectRight({{0, nameOf(1)}, {1, nameOf(2)}}, "from the indexes");
    EXPECT_TRUE(content->hasIndex(0));
    EXPECT_TRUE(content->hasIndex(1));
}

TEST_F(ScanThenIndex, WritesAreFollowedBeforeAndAfterTheSwitch) {
    std::mt19937 random(5);
    // Appends, renames and deletions between lookups, through the switch and beyond it.
    for (int step = 0; step < 3 * TableContent::kScansBeforeIndex; ++step) {
        const int kind = static_cast<int>(random() % 3);
        const int nome = static_cast<int>(random() % 9), outro = static_cast<int>(random() % 4);
        if (kind == 0) {
            content->appended(recordOf(nome, outro));
        } else {
            const RecNo n = static_cast<RecNo>(random() % content->count() + 1);
            content->rewritten(n, recordOf(nome, outro, kind == 2));
        }
        const std::string when = "step " + std::to_string(step);
        expectRight({{0, nameOf(nome)}}, when);
        expectRight({{0, nameOf(static_cast<int>(random() % 9))}, {1, nameOf(outro)}}, when);
    }
    EXPECT_TRUE(content->hasIndex(0));
    EXPECT_TRUE(content->hasIndex(1));
}

}  // namespace
}  // namespace dbase
