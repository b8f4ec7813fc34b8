// How the views read stored values and turn assigned texts and numbers into stored values.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "catalogue/ConversionError.h"
#include "catalogue/FieldConversion.h"

namespace {

namespace fc = catalogue::fieldconversion;

// A whole number of width 5, a number with two decimals and a text of width 5: between them they
// reach the numeric, rounding and cutting rules.
const dbase::FieldInfo kNumber{"NUMERO", 'N', 5, 0};
const dbase::FieldInfo kPrice{"PRECO", 'N', 8, 2};
const dbase::FieldInfo kText{"TITULO", 'C', 5, 0};

// Point and comma both serve as the decimal separator, but only one may appear. Outer spaces are
// ignored, inner ones are not. "inf", "nan" and "0x10" must be refused although the C library's
// strtod accepts them.
TEST(FieldConversion, TypedNumbers) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12", 12},
        {"  -3 ", -3},
        {"+4", 4},
        {"1.5", 1.5},
        {"1,5", 1.5},
        {".5", 0.5},
        {"2e3", 2000},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,2.3", std::nullopt},
        {"12a", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"-", std::nullopt},
        {"1e", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(fc::parseNumber(c.text), c.value) << '"' << c.text << '"';
}

// With no decimals, -0.2 rounds to zero and must lose its sign. A blank text clears a numeric
// field, while a word, or a number sent to a text field, throws.
TEST(FieldConversion, NumbersAreStoredWithTheFieldsDecimals) {
    EXPECT_EQ(fc::fromNumber(kNumber, 4), "4");
    EXPECT_EQ(fc::fromNumber(kNumber, -0.2), "0") << "no negative zero";
    EXPECT_EQ(fc::fromNumber(kPrice, 3.14159), "3.14");
    EXPECT_EQ(fc::fromText(kPrice, "2,5"), "2.50");
    EXPECT_EQ(fc::fromText(kPrice, "   "), "") << "blank clears";
    EXPECT_THROW(fc::fromText(kPrice, "dois"), catalogue::ConversionError);
    EXPECT_THROW(fc::fromNumber(kText, 1), catalogue::ConversionError);
}

// The same characters "12.50" lose their trailing zero in a numeric field but stay untouched in a
// text field. "Casablanca" is cut to the five characters of its column.
TEST(FieldConversion, StoredValuesAreShownAndReadPlainly) {
    EXPECT_EQ(fc::displayText(kPrice, "12.50"), "12.5");
    EXPECT_EQ(fc::displayText(kNumber, ""), "");
    EXPECT_EQ(fc::displayText(kNumber, "***"), "") << "an overflow mark reads as blank";
    EXPECT_EQ(fc::toNumber(kNumber, "***"), 0);
    EXPECT_EQ(fc::displayText(kText, "12.50"), "12.50");
    EXPECT_EQ(fc::toNumber(kText, " 7 "), 7);
    EXPECT_EQ(fc::fromText(kText, "Casablanca"), "Casab");
}

// The input holds single-byte accented letters, while the expected message is in the source file's
// own encoding, so the text must be converted before it is quoted.
TEST(FieldConversion, ConversionMessageShowsTheTextAsTheUserTypedIt) {
    try {
        fc::fromText(kNumber, "cora\xE7\xE3o");  // Windows-1252
        FAIL();
    } catch (const catalogue::ConversionError& error) {
        EXPECT_STREQ(error.what(), "'coração' não é um valor de ponto flutuante válido");
    }
}

}  // namespace
