// The order of "order by": pt_BR collation for names, numbers by value, ties in stored order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbase/QueryOrder.h"

namespace dbase {
namespace {

// Rows of (value, stored position); sorted by the value, then read back.
std::vector<std::string> sorted(const std::vector<std::string>& values, const FieldInfo& info,
                                std::vector<std::string>* positions = nullptr) {
    std::vector<Record> rows;
    // The second value of each row is its place in the input, which shows afterwards how equal
    // values were ordered.
    for (std::size_t i = 0; i < values.size(); ++i)
        rows.push_back(Record{{values[i], std::to_string(i)}, false});
    sortRowsBy(rows, 0, info);
    std::vector<std::string> out;
    for (const auto& r : rows) {
        out.push_back(r.values[0]);
        if (positions) positions->push_back(r.values[1]);
    }
    return out;
}

// A text field, so sortRowsBy is expected to use the collation rather than compare by value.
const FieldInfo kNome{"NOME", 'C', 35, 0};

TEST(CollationOrder, AccentsAndCaseSortNextToTheirPlainLetters) {
    // Windows-1252: \xC1 Á, \xE1 á, \xC9 É, \xE9 é, \xE7 ç, \xD3 Ó, \xF5 õ.
    const std::vector<std::string> names = {
        "Zelia",   "\xC1lvaro",       "Alberto",   "ana",    "Ana",      "\xC9rico", "Eduardo",
        "Elza",    "Concei\xE7\xE3o", "Conceicao", "Carlos", "\xD3scar", "Oscar",    "Bruno",
        "Jo\xE3o", "Joaquim",         "Jo\xF5o",   "",       "Beatriz",  "beatriz"};
    // An accent or a capital decides only between names that are otherwise equal: "Joaquim" falls
    // between "João" and "Joõo" because a, a, o and then q, o are compared as plain letters. Lower
    // case comes first, so "beatriz" precedes "Beatriz" although it was stored after it.
    const std::vector<std::string> expected = {"",        "Alberto",   "\xC1lvaro",       "ana",
                                               "Ana",     "beatriz",   "Beatriz",         "Bruno",
                                               "Carlos",  "Conceicao", "Concei\xE7\xE3o", "Eduardo",
                                               "Elza",    "\xC9rico",  "Jo\xE3o",         "Joaquim",
                                               "Jo\xF5o", "Oscar",     "\xD3scar",        "Zelia"};
    EXPECT_EQ(sorted(names, kNome), expected);
}

TEST(CollationOrder, EqualNamesKeepTheirStoredOrder) {
    std::vector<std::string> positions;
    const auto out = sorted({"Bia", "Ana", "Bia", "Ana", "Ana"}, kNome, &positions);
    EXPECT_EQ(out, (std::vector<std::string>{"Ana", "Ana", "Ana", "Bia", "Bia"}));
    // "Ana" was stored at 1, 3 and 4 and "Bia" at 0 and 2; an unstable sort could mix the places
    // within each group.
    EXPECT_EQ(positions, (std::vector<std::string>{"1", "3", "4", "0", "2"}));
}

TEST(CollationOrder, NumbersSortByValueBlanksFirst) {
    const FieldInfo numero{"numero", 'N', 8, 2};
    // As texts "10" and "100" would come before "9". A blank is not taken for 0: it sorts even
    // before -20.
    EXPECT_EQ(sorted({"10", "9", "-3.5", "", "0", "-20", "2.25", "100"}, numero),
              (std::vector<std::string>{"", "-20", "-3.5", "0", "2.25", "9", "10", "100"}));
}

TEST(CollationOrder, DatesSortByTheirDigits) {
    const FieldInfo data{"DATA", 'D', 8, 0};
    // With year, month and day in fixed widths, the order of the digits is the order of the days;
    // a blank date comes first.
    EXPECT_EQ(sorted({"20240101", "19991231", "", "20231115"}, data),
              (std::vector<std::string>{"", "19991231", "20231115", "20240101"}));
}

}  // namespace
}  // namespace dbase
