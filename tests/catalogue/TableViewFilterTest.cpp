// The filter switch and condition of table views, on open and closed tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "platform/dbase/DbfError.h"
#include "tests/catalogue/DbfFixture.h"

namespace {

using catalogue::Catalogue;
using catalogue::TableView;

// The actor table has four records, and the condition is in force unless a test turns the switch
// off, as setFilter alone is enough to narrow the rows.
class TableViewFilter : public ::testing::Test {
protected:
    fixture::FixtureCatalogue dir;
    Catalogue cat{dir.path()};

    // Reads by row number, so the current record and the end flags stay as the test left them.
    static std::vector<std::string> names(TableView& view) {
        std::vector<std::string> out;
        for (int row = 0; row < view.rowCount(); ++row) out.push_back(view.rowText(row, "NOME"));
        return out;
    }
};

// Inside the quotes two apostrophes stand for one, so the condition looks for O'Neil.
TEST_F(TableViewFilter, ConditionWithADoubledApostropheSelectsThatNameExactly) {
    cat.Table1.setFilter("NOME = 'O''Neil'");
    cat.Table1.open();
    EXPECT_EQ(names(cat.Table1), (std::vector<std::string>{"O'Neil"}));
}

// Case matters for values but not for field names: NOME and nome are the same field, while Ana is
// left out. The result follows the order of the table, not that of the condition, so Zeca comes
// first.
TEST_F(TableViewFilter, ComparisonsAreCaseSensitiveAndJoinedByOr) {
    cat.Table1.setFilter("(NOME = 'ana') or (nome = 'Zeca')");
    cat.Table1.open();
    EXPECT_EQ(names(cat.Table1), (std::vector<std::string>{"Zeca", "ana"}));
}

TEST_F(TableViewFilter, ConditionAndSwitchSurviveCloseAndOpen) {
    cat.Table1.setFilter("NOME = 'Ana'");
    cat.Table1.open();
    cat.Table1.close();
    cat.Table1.open();
    EXPECT_EQ(names(cat.Table1), (std::vector<std::string>{"Ana"}));

    cat.Table1.close();
    // Turning the switch off lifts the condition without erasing it: all four records show after
    // the next open, and filter() still returns the text.
    cat.Table1.setFiltered(false);  // closed: only stored
    EXPECT_FALSE(cat.Table1.isOpen());
    cat.Table1.open();
    EXPECT_EQ(cat.Table1.rowCount(), 4);
    EXPECT_EQ(cat.Table1.filter(), "NOME = 'Ana'");
}

TEST_F(TableViewFilter, SwitchOnAnOpenTableAppliesOrLiftsAndGoesToTheFirstRecord) {
    cat.Table1.setFiltered(false);
    cat.Table1.setFilter("NOME = 'Ana' or NOME = 'ana'");
    cat.Table1.open();
    // Puts the view at its end with eof set, so that the checks below can show the switch moving
    // it back to row 0 and clearing the flag.
    cat.Table1.last();
    EXPECT_EQ(cat.Table1.rowCount(), 4);

    cat.Table1.setFiltered(true);
    EXPECT_EQ(names(cat.Table1), (std::vector<std::string>{"Ana", "ana"}));
    EXPECT_EQ(cat.Table1.currentRow(), 0);
    EXPECT_FALSE(cat.Table1.eof()) << "a filter change ends a finished Next loop";

    cat.Table1.setFiltered(false);
    EXPECT_EQ(cat.Table1.rowCount(), 4);
    EXPECT_EQ(cat.Table1.fieldText("NOME"), "Zeca");
}

TEST_F(TableViewFilter, ConditionOnAnOpenTableAppliesAtOnce) {
    cat.Table1.open();
    cat.Table1.last();
    // Only one record is left, and the view goes to it as its first, hence bof although last()
    // came just before.
    cat.Table1.setFilter("NOME = 'Zeca'");
    EXPECT_EQ(names(cat.Table1), (std::vector<std::string>{"Zeca"}));
    EXPECT_TRUE(cat.Table1.bof());
    cat.Table1.setFilter("");
    EXPECT_EQ(cat.Table1.rowCount(), 4);
}

TEST_F(TableViewFilter, ConditionMatchingNothingGivesAnEmptyView) {
    // Ana is in the table, so a wildcard reading of the asterisk would have found a row.
    cat.Table1.setFilter("NOME = 'Ana*'");  // an asterisk is a plain character
    cat.Table1.open();
    EXPECT_EQ(cat.Table1.rowCount(), 0);
    EXPECT_TRUE(cat.Table1.eof());
}

// The closing apostrophe is missing. On a closed table setFilter only stores the text, so the
// error appears at open(). The second round shows that a failed open neither discards the text nor
// leaves the view half open.
TEST_F(TableViewFilter, BadConditionStaysStoredAndFailsEveryOpenUntilReplaced) {
    cat.Table1.setFilter("NOME = 'Ana");
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(cat.Table1.open(), dbase::DbfError) << attempt;
        EXPECT_FALSE(cat.Table1.isOpen());
        EXPECT_EQ(cat.Table1.filter(), "NOME = 'Ana");
    }
    cat.Table1.setFilter("NOME = 'Ana'");
    cat.Table1.open();
    EXPECT_EQ(names(cat.Table1), (std::vector<std::string>{"Ana"}));
}

// The condition is parsed at open whether or not it will be used, so turning the switch off does
// not get past a syntax error.
TEST_F(TableViewFilter, BadConditionFailsOpenEvenWithTheSwitchOff) {
    cat.Table1.setFiltered(false);
    cat.Table1.setFilter("NOME = = 'x'");
    EXPECT_THROW(cat.Table1.open(), dbase::DbfError);
    EXPECT_FALSE(cat.Table1.isOpen());
}

TEST_F(TableViewFilter, ConditionNamingAnUnknownFieldFailsWhenApplied) {
    cat.Table1.setFilter("APELIDO = 'x'");
    EXPECT_THROW(cat.Table1.open(), dbase::DbfError);
    EXPECT_FALSE(cat.Table1.isOpen());
}

// On an open table setFilter tries the condition at once. When that throws, rows and position stay
// as they were, but the new text has already replaced the old one, so the next open fails too.
TEST_F(TableViewFilter, BadConditionOnAnOpenTableKeepsTheViewAndIsStored) {
    cat.Table1.open();
    cat.Table1.next();
    EXPECT_THROW(cat.Table1.setFilter("NOME = "), dbase::DbfError);
    EXPECT_TRUE(cat.Table1.isOpen());
    EXPECT_EQ(cat.Table1.rowCount(), 4);
    EXPECT_EQ(cat.Table1.currentRow(), 1);
    cat.Table1.close();
    EXPECT_THROW(cat.Table1.open(), dbase::DbfError) << "the bad text is what is stored now";
}

// post() does not test the new record against the condition: Bia stays visible and current
// although only Ana matches. Closing and opening selects the rows anew, and Bia drops out.
TEST_F(TableViewFilter, PostedNewRecordStaysInViewUntilTheFilterChanges) {
    cat.Table1.setFilter("NOME = 'Ana'");
    cat.Table1.open();
    cat.Table1.append();
    cat.Table1.setFieldText("NOME", "Bia");
    cat.Table1.post();
    EXPECT_EQ(names(cat.Table1), (std::vector<std::string>{"Ana", "Bia"}));
    EXPECT_EQ(cat.Table1.fieldText("NOME"), "Bia");
    cat.Table1.close();
    cat.Table1.open();
    EXPECT_EQ(names(cat.Table1), (std::vector<std::string>{"Ana"}));
}

}  // namespace
