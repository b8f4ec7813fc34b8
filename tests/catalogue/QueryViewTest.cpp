// The list queries: sorted snapshots refreshed only by a close and open.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "tests/catalogue/DbfFixture.h"

namespace {

using catalogue::Catalogue;
using catalogue::RecordView;

// Queries and tables share one directory here, so a test can change a file through a table and
// watch what a query over it shows.
class QueryViewTest : public ::testing::Test {
protected:
    fixture::FixtureCatalogue dir;
    Catalogue cat{dir.path()};

    // Reads by row number instead of moving through the view, so the current record plays no part
    // in the result.
    static std::vector<std::string> column(RecordView& view, const char* field) {
        std::vector<std::string> out;
        for (int row = 0; row < view.rowCount(); ++row) out.push_back(view.rowText(row, field));
        return out;
    }
};

// Field names are given as both "nome" and "NOME", so the lookup must ignore letter case. The
// first two actors are compared as a set because either may come first.
TEST_F(QueryViewTest, ListQueriesDeliverNamesInOrderAndStylesAsStored) {
    for (RecordView* view : {&cat.Query1, &cat.Query2, &cat.Query3, &cat.Query4}) view->open();
    const std::vector<std::string> actors = column(cat.Query1, "nome");
    ASSERT_EQ(actors.size(), 4u);
    // Sorted by NOME, "Ana" and "ana" next to each other (their order is the collator's).
    EXPECT_EQ((std::set<std::string>{actors[0], actors[1]}), (std::set<std::string>{"Ana", "ana"}));
    EXPECT_EQ(actors[2], "O'Neil");
    EXPECT_EQ(actors[3], "Zeca");
    EXPECT_EQ(column(cat.Query2, "NOME"), (std::vector<std::string>{"Curtiz", "Lang"}));
    // "Drama" ahead of "Comédia" is the stored order; sorting would reverse them.
    EXPECT_EQ(column(cat.Query3, "estilo"), (std::vector<std::string>{"Drama",
                                                                      "Com\xE9"
                                                                      "dia"}));
    EXPECT_EQ(column(cat.Query4, "NOME"), (std::vector<std::string>{"Ufa", "Warner"}));
    EXPECT_TRUE(cat.Query1.readOnly());
}

// Query2 and Table3 read the same director file. The posted "Bergman" leaves the open query at two
// rows, and a second open changes nothing; after a close and open it appears, sorted to the front
// although it was appended last.
TEST_F(QueryViewTest, SnapshotIgnoresChangesUntilClosedAndOpenedAgain) {
    cat.Query2.open();
    cat.Table3.open();
    cat.Table3.append();
    cat.Table3.setFieldText("NOME", "Bergman");
    cat.Table3.post();
    EXPECT_EQ(cat.Query2.rowCount(), 2);
    cat.Query2.open();  // already open: nothing
    EXPECT_EQ(cat.Query2.rowCount(), 2);

    cat.Query2.close();
    cat.Query2.open();
    EXPECT_EQ(column(cat.Query2, "NOME"), (std::vector<std::string>{"Bergman", "Curtiz", "Lang"}));
}

// The query has two rows, so the first next() reaches "Warner" and the second runs past the end.
// That raises eof but leaves "Warner" current, and locate() can still go back to row 0.
TEST_F(QueryViewTest, MovesAndFlagsWorkAsOnTables) {
    cat.Query4.open();
    EXPECT_EQ(cat.Query4.fieldText("NOME"), "Ufa");
    cat.Query4.next();
    cat.Query4.next();
    EXPECT_TRUE(cat.Query4.eof());
    EXPECT_EQ(cat.Query4.fieldText("NOME"), "Warner");
    EXPECT_TRUE(cat.Query4.locate("NOME", "Ufa"));
    EXPECT_EQ(cat.Query4.currentRow(), 0);
    cat.Query4.cancel();  // nothing pending: nothing happens
    EXPECT_EQ(cat.Query4.state(), RecordView::State::Browsing);
}

}  // namespace
