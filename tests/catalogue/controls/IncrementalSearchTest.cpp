/*
 * Feeds characters one at a time to an incremental search over the TITULO column and checks the
 * row each one returns, with -1 for no match. The search object keeps the typed text between
 * calls, so each expectation depends on the keys before it.
 */
#include "catalogue/controls/IncrementalSearch.h"

#include <gtest/gtest.h>

#include "tests/catalogue/controls/ControlsFixture.h"

namespace {

using catalogue::IncrementalSearch;

TEST(IncrementalSearch, CaseIsIgnoredForAccentedLettersToo) {
    fixture::ControlsFixture f({"Zorro",
                                "\xC9"
                                "dipo Rei",
                                "\xE9"
                                "den"});  // Édipo, éden
    f.films().open();
    IncrementalSearch search;
    // The clock stays at 0, so no time passes between keys.
    qint64 now = 0;
    search.setClock([&now] { return now; });

    EXPECT_EQ(search.type(QChar(0xE9), f.films(), "TITULO"), 1);  // é finds É first
    EXPECT_EQ(search.type('D', f.films(), "TITULO"), 1);
    EXPECT_EQ(search.type('e', f.films(), "TITULO"), 2);  // "éDe" is only éden
    // A character that matches nothing is not kept: the text stays "éDe", in the case it was
    // typed.
    EXPECT_EQ(search.type('x', f.films(), "TITULO"), -1);
    EXPECT_EQ(search.text(),
              "\xE9"
              "De");
    EXPECT_EQ(search.type(QChar(0x3A9), f.films(), "TITULO"), -1);  // Ω: no Windows-1252 byte
    search.clear();
    EXPECT_EQ(search.type('z', f.films(), "TITULO"), 0);
}

TEST(IncrementalSearch, TextStopsGrowingAtThirtyTwoCharacters) {
    const std::string longTitle(40, 'a');
    fixture::ControlsFixture f({"b", longTitle});
    f.films().open();
    IncrementalSearch search;
    search.setClock([] { return 0; });
    for (int i = 0; i < IncrementalSearch::maxLength; ++i)
        ASSERT_EQ(search.type('a', f.films(), "TITULO"), 1) << i;
    // The 33rd "a" would still match the 40-letter title, so the -1 comes from the length limit
    // alone.
    EXPECT_EQ(search.type('a', f.films(), "TITULO"), -1);
    EXPECT_EQ(search.text(), std::string(32, 'a'));
}

}  // namespace
