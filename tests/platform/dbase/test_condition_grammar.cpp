// The filter grammar: what a condition selects, what it refuses, and how it copes with texts
// far larger than the system builds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbase/Condition.h"
#include "platform/dbase/DbfError.h"

namespace dbase {
namespace {

// The positions matter, since tests below expect them as field indexes: NOME 0, ATOR1 1, ATOR2 2,
// numero 3. The lower-case name lets conditions written in capitals show that case is ignored.
const std::vector<FieldInfo>& fields() {
    static const std::vector<FieldInfo> f = {
        {"NOME", 'C', 40, 0}, {"ATOR1", 'C', 35, 0}, {"ATOR2", 'C', 35, 0}, {"numero", 'N', 5, 0}};
    return f;
}

// Values of NOME, ATOR1, ATOR2, numero.
using Row = std::vector<std::string>;

bool matches(const Condition::Bound& bound, const Row& row) {
    // at() throws if a condition asks for a field beyond the row, so a row that is too short
    // cannot go unnoticed. The view points into `row`, which outlives the call.
    return bound.matches([&](int i) { return std::string_view(row.at(i)); });
}

bool matches(std::string_view condition, const Row& row) {
    // Both the parsed condition and its bound form are temporaries that live until the end of this
    // full expression, so matches runs while both still exist.
    return matches(*Condition::parse(condition)->bind(fields()), row);
}

// Only parses and never binds, so the message can come from the grammar alone. The text returned
// without an error equals no expected message, so a condition wrongly accepted fails its
// comparison and shows why.
std::string syntaxError(std::string_view condition) {
    try {
        Condition::parse(condition);
    } catch (const DbfError& e) {
        return e.what();
    }
    return "(no error)";
}

// `expected` tells whether the record `row` is selected by `condition`.
struct MatchCase {
    const char* condition;
    Row row;
    bool expected;
};

TEST(ConditionGrammar, SelectsExactlyTheRecordsItDescribes) {
    // Many cases come in pairs, one row that matches and one that nearly does, so that a grammar
    // too lax or too strict fails one of the two.
    const MatchCase cases[] = {
        // Whole value, byte for byte: case and accents count.
        {"NOME = 'Ana'", {"Ana", "", "", ""}, true},
        {"NOME = 'Ana'", {"ana", "", "", ""}, false},
        {"NOME = 'Ana'", {"ANA", "", "", ""}, false},
        {"NOME = 'Ana'", {"Ana Maria", "", "", ""}, false},
        {"NOME = 'Ana Maria'", {"Ana", "", "", ""}, false},
        {"NOME = 'Ana'", {"", "", "", ""}, false},
        {"NOME = 'Jos\xE9'", {"Jos\xE9", "", "", ""}, true},
        {"NOME = 'Jos\xE9'", {"Jose", "", "", ""}, false},
        {"NOME = 'Jose'", {"Jos\xC9", "", "", ""}, false},
        {"NOME = ' Ana'", {"Ana", "", "", ""}, false},
        // Trailing blanks never count, as in a fixed-width column.
        {"NOME = 'Ana  '", {"Ana", "", "", ""}, true},
        {"NOME = ' '", {"", "", "", ""}, true},
        {"NOME = ''", {"", "", "", ""}, true},
        {"NOME = ''", {"x", "", "", ""}, false},
        // Doubled apostrophes stand for one.
        {"NOME = 'O''Hara'", {"O'Hara", "", "", ""}, true},
        {"NOME = 'O''Hara'", {"O''Hara", "", "", ""}, false},
        {"NOME = 'O''Hara'", {"OHara", "", "", ""}, false},
        {"NOME = ''''", {"'", "", "", ""}, true},
        {"NOME = 'D''''Ar'", {"D''Ar", "", "", ""}, true},
        // No wildcards.
        {"NOME = 'Ana*'", {"Ana", "", "", ""}, false},
        {"NOME = 'Ana*'", {"Anabela", "", "", ""}, false},
        {"NOME = 'Ana*'", {"Ana*", "", "", ""}, true},
        {"NOME = '*'", {"Bia", "", "", ""}, false},
        {"NOME = '%'", {"Bia", "", "", ""}, false},
        {"NOME = 'A%'", {"A%", "", "", ""}, true},
        {"NOME = 'A_a'", {"Ana", "", "", ""}, false},
        // Field names in any case, keywords in any case.
        {"nome = 'Ana'", {"Ana", "", "", ""}, true},
        {"NoMe = 'Ana'", {"Ana", "", "", ""}, true},
        {"NUMERO = '12'", {"", "", "", "12"}, true},
        {"ATOR1 = 'x' Or ATOR2 = 'y'", {"", "", "y", ""}, true},
        {"ATOR1 = 'x' oR ATOR2 = 'y'", {"", "x", "", ""}, true},
        {"ATOR1 = 'x' AND ATOR2 = 'y'", {"", "x", "y", ""}, true},
        {"ATOR1 = 'x' aNd ATOR2 = 'y'", {"", "x", "z", ""}, false},
        // and binds tighter than or; parentheses group.
        {"NOME = 'a' or NOME = 'b' and ATOR1 = 'c'", {"a", "z", "", ""}, true},
        {"NOME = 'a' or NOME = 'b' and ATOR1 = 'c'", {"b", "z", "", ""}, false},
        {"NOME = 'a' or NOME = 'b' and ATOR1 = 'c'", {"b", "c", "", ""}, true},
        {"(NOME = 'a' or NOME = 'b') and ATOR1 = 'c'", {"a", "z", "", ""}, false},
        {"(NOME = 'a' or NOME = 'b') and ATOR1 = 'c'", {"a", "c", "", ""}, true},
        {"ATOR1 = 'c' and (NOME = 'a' or NOME = 'b')", {"b", "c", "", ""}, true},
        {"((NOME = 'a'))", {"a", "", "", ""}, true},
        {"(NOME = 'a' and (ATOR1 = 'b' or (ATOR2 = 'c')))", {"a", "", "c", ""}, true},
        {"(NOME = 'a' and (ATOR1 = 'b' or (ATOR2 = 'c')))", {"a", "", "d", ""}, false},
        // Keywords and operators inside a constant are just text.
        {"NOME = 'a'' or NOME = ''b'", {"a' or NOME = 'b", "", "", ""}, true},
        {"NOME = 'a'' or NOME = ''b'", {"b", "", "", ""}, false},
        // Blanks, tabs and line breaks between tokens, or none at all.
        {"  NOME\t=\r\n'Ana'  ", {"Ana", "", "", ""}, true},
        {"NOME='a'or(NOME='b')", {"b", "", "", ""}, true},
        {"NOME='a'AND ATOR1='b'", {"a", "b", "", ""}, true},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT, so one wrong case does not hide those after it; the message
        // carries the condition and the three text fields.
        EXPECT_EQ(matches(c.condition, c.row), c.expected)
            << c.condition << " on NOME=\"" << c.row[0] << "\" ATOR1=\"" << c.row[1]
            << "\" ATOR2=\"" << c.row[2] << "\"";
    }
}

TEST(ConditionGrammar, SyntaxErrorsNameThePlaceWhereTheTextStops) {
    // Positions count from 1, and a text that ends too early is reported one past its end: "NOME"
    // has 4 characters and gives 5. A constant left open is reported at its opening apostrophe,
    // not at the end. "orNOME" is read as one word, so no operator is found at 12. NOT is no
    // keyword and passes as a field name, which moves the error to the missing '=' at 5, while OR
    // cannot name a field.
    const std::pair<const char*, const char*> cases[] = {
        {"", "posição 1: esperado nome de campo"},
        {"   ", "posição 4: esperado nome de campo"},
        {"= 'a'", "posição 1: esperado nome de campo"},
        {"NOME", "posição 5: esperado '='"},
        {"NOME like 'a'", "posição 6: esperado '='"},
        {"NOME = Ana", "posição 8: esperada constante entre apóstrofos"},
        {"NOME = \"Ana\"", "posição 8: esperada constante entre apóstrofos"},
        {"NOME == 'a'", "posição 7: esperada constante entre apóstrofos"},
        {"NOME = 'Ana", "posição 8: constante sem apóstrofo de fechamento"},
        {"NOME = 'O''Hara", "posição 8: constante sem apóstrofo de fechamento"},
        {"(NOME = 'a'", "posição 12: esperado ')'"},
        {"(NOME = 'a' NOME = 'b')", "posição 13: esperado ')'"},
        {"NOME = 'a')", "posição 11: ')' sem '(' correspondente"},
        {"NOME = 'a' NOME = 'b'", "posição 12: esperado 'or', 'and' ou o fim da condição"},
        {"NOME = 'a' orNOME = 'b'", "posição 12: esperado 'or', 'and' ou o fim da condição"},
        {"NOME = 'a' or", "posição 14: esperado nome de campo"},
        {"NOME = 'a' and or NOME = 'b'", "posição 16: esperado nome de campo"},
        {"()", "posição 2: esperado nome de campo"},
        {"NOT NOME = 'a'", "posição 5: esperado '='"},
        {"OR = 'a'", "posição 1: esperado nome de campo"},
    };
    for (const auto& [text, where] : cases) {
        EXPECT_EQ(syntaxError(text), std::string("Erro de sintaxe na condição na ") + where)
            << text;
    }
}

TEST(ConditionGrammar, UnknownFieldFailsWhenBoundNotWhenParsed) {
    // The unknown field stands in the last term, so binding has to look through the whole
    // condition, nested parentheses included.
    const auto condition = Condition::parse("NOME = 'a' or (ATOR1 = 'b' and IDADE = '3')");
    // The text comes back as it was written, with its parentheses and lower-case keywords.
    EXPECT_EQ(condition->text(), "NOME = 'a' or (ATOR1 = 'b' and IDADE = '3')");
    try {
        // Binding must fail even though no record is being tested: a bad name is found before any
        // value is read.
        condition->bind(fields());
        FAIL() << "bound a condition naming a field the table lacks";
    } catch (const DbfError& e) {
        EXPECT_STREQ(e.what(), "Campo não encontrado na condição: IDADE");
    }
    // The same condition binds to a table that has the field.
    auto withAge = fields();
    // The new field gets index 4 and is spelled "Idade", so the condition's IDADE must also match
    // it without regard to case.
    withAge.push_back({"Idade", 'C', 3, 0});
    // NOME is "x", so the first term fails and the match rests on ATOR1 = "b" together with the
    // fifth value, "3".
    EXPECT_TRUE(matches(*condition->bind(withAge), {"x", "b", "", "", "3"}));
}

TEST(ConditionGrammar, FieldNamesResolveToTheFirstMatchInFieldOrder) {
    // Both names equal "nome" once case is ignored, so only their order can decide.
    const std::vector<FieldInfo> twins = {{"Nome", 'C', 10, 0}, {"NOME", 'C', 10, 0}};
    const auto bound = Condition::parse("nome = 'a'")->bind(twins);
    // The callback gives "a" for field 0 alone; the next check swaps the values, so binding to the
    // second field would fail both.
    EXPECT_TRUE(bound->matches([](int i) { return i == 0 ? "a" : "b"; }));
    EXPECT_FALSE(bound->matches([](int i) { return i == 0 ? "b" : "a"; }));
}

TEST(ConditionGrammar, SingleEqualityIsReportedOnlyForALoneComparison) {
    using Single = std::optional<std::pair<int, std::string>>;
    // The reported value is ready for comparison: doubled apostrophes are reduced to one and
    // trailing blanks are gone, so 'Ana  ' is reported as "Ana". Parentheses around a lone
    // comparison make no difference. Two comparisons are not merged, even when they are identical.
    const std::pair<const char*, Single> cases[] = {
        {"NOME = 'O''Hara'", Single{{0, "O'Hara"}}},
        {"ator2 = 'Ana  '", Single{{2, "Ana"}}},
        {"((numero = '7'))", Single{{3, "7"}}},
        {"NOME = 'a' or NOME = 'a'", std::nullopt},
        {"NOME = 'a' and ATOR1 = 'b'", std::nullopt},
        {"(NOME = 'a') or (ATOR1 = 'b')", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Condition::parse(text)->bind(fields())->singleEquality(), expected) << text;
}

// Equalities joined by or, in any parentheses, are reported term by term in the order written
// (the table answers them from its hashes); any 'and' makes the condition one to scan.
TEST(ConditionGrammar, EqualitiesAreReportedForComparisonsJoinedByOrOnly) {
    using Terms = std::optional<std::vector<std::pair<int, std::string>>>;
    // Repeated terms are kept, so the list has one entry for each comparison written. A single
    // comparison gives a list of one. One 'and' anywhere, even inside a nested term, leaves
    // nothing to report.
    const std::pair<const char*, Terms> cases[] = {
        {"NOME = 'O''Hara'", Terms{{{0, "O'Hara"}}}},
        {"NOME = 'a' or NOME = 'a'", Terms{{{0, "a"}, {0, "a"}}}},
        {"ATOR1 = 'x ' OR (ator2 = 'x' or (numero = '7'))", Terms{{{1, "x"}, {2, "x"}, {3, "7"}}}},
        {"NOME = 'a' and ATOR1 = 'b'", std::nullopt},
        {"NOME = 'a' or (ATOR1 = 'b' and ATOR2 = 'c')", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Condition::parse(text)->bind(fields())->equalities(), expected) << text;
}

// What the table relies on when it answers from a hash: a record matches a lone equality
// exactly when its value, without trailing blanks, equals the reported value.
TEST(ConditionGrammar, SingleEqualityAgreesWithMatches) {
    // The values differ from the constants in just one respect at a time, such as a trailing
    // blank, a leading blank or the case of a letter.
    const char* const values[] = {"", " ", "Ana", "Ana ", "ana", " Ana", "O'Hara", "Ana*"};
    for (const char* constant : {"Ana", "Ana ", "", " ", "O''Hara", "Ana*"}) {
        const auto bound =
            Condition::parse(std::string("NOME = '") + constant + "'")->bind(fields());
        const auto single = bound->singleEquality();
        // ASSERT, because the loop below reads through `single` and must not run without a value.
        ASSERT_TRUE(single);
        for (const char* value : values) {
            // Only trailing blanks are cut. "Ana " becomes "Ana" and must match the constant 'Ana
            // ', whose reported value is "Ana" too; " Ana" keeps its leading blank and must not
            // match.
            std::string_view v = value;
            while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
            EXPECT_EQ(matches(*bound, {value, "", "", ""}), v == single->second)
                << "constant '" << constant << "' value \"" << value << "\"";
        }
    }
}

TEST(ConditionGrammar, VeryLongConstantIsComparedWhole) {
    // One million characters with an apostrophe in the middle, so that the constant is long and
    // also has to be unescaped.
    std::string name(1'000'000, 'a');
    name[500'000] = '\'';
    // The first 500,001 characters end with the apostrophe at index 500,000. Adding a second one
    // and then the rest gives a constant one character longer than the name.
    std::string quoted = name.substr(0, 500'001);  // the apostrophe, doubled
    quoted += '\'';
    quoted += name.substr(500'001);
    const auto bound =
        Condition::parse(std::string("NOME = '").append(quoted).append("'"))->bind(fields());
    EXPECT_TRUE(matches(*bound, {name, "", "", ""}));
    // Differs from the name in its last character only, so a comparison that stopped early would
    // wrongly accept it.
    std::string other = name;
    other.back() = 'b';
    EXPECT_FALSE(matches(*bound, {other, "", "", ""}));
    // The reported value must be whole as well, with the doubled apostrophe back to one.
    EXPECT_EQ(bound->singleEquality()->second, name);
}

TEST(ConditionGrammar, ThousandsOfOrTermsAnswerCorrectly) {
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        // No operator goes before the first term; after that the two spellings alternate, so both
        // are read thousands of times.
        if (i > 0) text += i % 2 ? " or " : " OR ";
        text += (i % 2 ? "ATOR1 = 'n" : "ATOR2 = 'n") + std::to_string(i) + "'";
    }
    const auto bound = Condition::parse(text)->bind(fields());
    // The last term, the first and one from the middle are each tried alone, so dropping terms at
    // either end would show.
    EXPECT_TRUE(matches(*bound, {"", "n4999", "", ""}));
    EXPECT_TRUE(matches(*bound, {"", "", "n0", ""}));
    EXPECT_TRUE(matches(*bound, {"", "", "n2500", ""}));
    EXPECT_FALSE(matches(*bound, {"", "n2500", "", ""}));  // an even term tests ATOR2 only
    // The terms stop at 4999, so n5000 matches in neither field.
    EXPECT_FALSE(matches(*bound, {"", "n5000", "n5000", ""}));
    EXPECT_FALSE(bound->singleEquality());
}

TEST(ConditionGrammar, NestingUpToTheLimitWorksAndBeyondItIsRefused) {
    // 1000 levels alternating and/or, each level adding a term, so the nesting is real.
    const int depth = 1000;
    std::string text;
    // Even levels join with or, odd ones with and, so the text starts (ATOR1 = 'a0' or (ATOR1 =
    // 'a1' and (ATOR1 = 'a2' or. No level can be folded into the one around it.
    for (int i = 0; i < depth; ++i)
        text += "(ATOR1 = 'a" + std::to_string(i) + (i % 2 ? "' and " : "' or ");
    // The innermost level is 999, an odd one, so it reads ATOR1 = 'a999' and NOME = 'x'. Its
    // closing parentheses equal the opened ones, which is exactly the limit.
    text += "NOME = 'x'" + std::string(depth, ')');
    const auto bound = Condition::parse(text)->bind(fields());
    // Level 0 is "a0 or (level 1)": its own term alone satisfies it. Level 1 is "a1 and
    // (level 2)", and level 2 needs a2 or deeper terms, which a record holding a1 lacks.
    EXPECT_TRUE(matches(*bound, {"", "a0", "", ""}));
    EXPECT_FALSE(matches(*bound, {"", "a1", "", ""}));
    // "x" satisfies the innermost comparison, but level 999 also needs a999, so the failure
    // carries outwards through every level.
    EXPECT_FALSE(matches(*bound, {"x", "", "", ""}));

    // The parentheses are balanced and the text would otherwise be valid, so depth is the only
    // ground for refusing it. The position is that of the first one too many, 1001, which shows
    // that parsing stops there instead of going down 100,000 levels.
    const std::string tooDeep =
        std::string(100'000, '(') + "NOME = 'x'" + std::string(100'000, ')');
    EXPECT_EQ(syntaxError(tooDeep),
              "Erro de sintaxe na condição na posição 1001: parênteses aninhados além do "
              "limite de 1000");
    // Without a field name or any closing parenthesis the message is the same: the limit is
    // reached long before the end of the text could be reported.
    EXPECT_EQ(syntaxError(std::string(100'000, '(')),
              "Erro de sintaxe na condição na posição 1001: parênteses aninhados além do "
              "limite de 1000");
}

}  // namespace
}  // namespace dbase
