// What bound controls hear through a view's data source, in which order, and how a control
// refusing to write its text stops a post or move.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/ConversionError.h"
#include "tests/catalogue/DbfFixture.h"
#include "tests/catalogue/RecordingLink.h"

namespace {

using catalogue::Catalogue;
using catalogue::RecordView;
using fixture::RecordingLink;
using Log = std::vector<std::string>;

// Three links write to one shared log, so the entries show the order across links and not just
// within one. The log is declared before the links because they are given it when they are built.
class DataSourceNotification : public ::testing::Test {
protected:
    fixture::FixtureCatalogue dir;
    Catalogue cat{dir.path()};
    Log log;
    // Bound in this order, as in the window's control list: told C, B, A.
    RecordingLink a{"A", log}, b{"B", log}, c{"C", log};

    void bindAll() {
        for (RecordingLink* link : {&a, &b, &c}) cat.DataSource2.bind(link);
    }
};

// Clearing the log between steps isolates one round for the open, one for the move and one for the
// close.
TEST_F(DataSourceNotification, LinksAreToldInTheReverseOfTheirBinding) {
    bindAll();
    cat.Table2.open();
    EXPECT_EQ(log, (Log{"C:viewOpened", "B:viewOpened", "A:viewOpened"}));
    log.clear();
    cat.Table2.next();
    EXPECT_EQ(log, (Log{"C:recordChanged", "B:recordChanged", "A:recordChanged"}));
    log.clear();
    cat.Table2.close();
    EXPECT_EQ(log, (Log{"C:viewClosed", "B:viewClosed", "A:viewClosed"}));
}

// The 2 in "fieldChanged 2" is TITULO's position counted from zero, after NUMERO and FITA. The
// post first asks for pending text with updateRecord and only then announces the new state and
// record.
TEST_F(DataSourceNotification, AnEditAndItsPostAreAnnouncedStepByStep) {
    cat.DataSource2.bind(&a);
    cat.Table2.open();
    log.clear();
    cat.Table2.edit();
    cat.Table2.setFieldText("TITULO", "Nosferatu");
    cat.Table2.post();
    EXPECT_EQ(log, (Log{"A:stateChanged", "A:recordChanged", "A:fieldChanged 2", "A:updateRecord",
                        "A:stateChanged", "A:recordChanged"}));
}

// Nothing is assigned before the move, so the record becomes modified only while B answers
// updateRecord. The view must therefore ask its links before it decides whether there is anything
// to store.
TEST_F(DataSourceNotification, AMoveAsksForPendingTextBeforeStoringTheRecord) {
    bindAll();
    cat.Table2.open();
    cat.Table2.edit();
    // The control holds typed text that only reaches the field when asked.
    b.onUpdate = [&] { cat.Table2.setFieldText("TITULO", "Nosferatu"); };
    log.clear();
    cat.Table2.next();
    // Stops the test here if the log is too short to index. Only the first two entries are
    // compared, because B's own assignment can add others after them.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ((Log{log[0], log[1]}), (Log{"C:updateRecord", "B:updateRecord"}));
    cat.Table2.close();
    cat.Table2.open();
    EXPECT_EQ(cat.Table2.fieldText("TITULO"), "Nosferatu");
}

// An exception thrown by a link travels out through next() and post(), leaving the view in Editing
// on the same row with its assigned title.
TEST_F(DataSourceNotification, ALinkRefusingItsTextStopsTheMoveAndThePost) {
    bindAll();
    cat.Table2.open();
    cat.Table2.edit();
    cat.Table2.setFieldText("TITULO", "Nosferatu");
    b.onUpdate = [] {
        throw catalogue::ConversionError("'x' não é um valor de ponto flutuante válido");
    };
    log.clear();

    EXPECT_THROW(cat.Table2.next(), catalogue::ConversionError);
    EXPECT_EQ(log, (Log{"C:updateRecord", "B:updateRecord"})) << "A is not asked after B refused";
    EXPECT_THROW(cat.Table2.post(), catalogue::ConversionError);
    EXPECT_EQ(cat.Table2.state(), RecordView::State::Editing);
    EXPECT_EQ(cat.Table2.currentRow(), 0);
    EXPECT_EQ(cat.Table2.fieldText("TITULO"), "Nosferatu") << "the pending change is kept";

    // With the refusal lifted, the same move stores the kept title in row 0 and goes on to row 1.
    b.onUpdate = nullptr;
    cat.Table2.next();
    EXPECT_EQ(cat.Table2.currentRow(), 1);
    EXPECT_EQ(cat.Table2.rowText(0, "TITULO"), "Nosferatu");
}

// Changing the condition or the switch has to complete the pending edit first, so a refusal must
// come before the new setting is kept. Had the condition been applied, only "Metropolis" from 1927
// would remain; the count of three shows that it was not.
TEST_F(DataSourceNotification, ARefusedTextStopsAFilterChangeWhichIsNotStored) {
    bindAll();
    cat.Table2.open();
    cat.Table2.edit();
    b.onUpdate = [] {
        throw catalogue::ConversionError("'x' não é um valor de ponto flutuante válido");
    };
    EXPECT_THROW(cat.Table2.setFilter("ANO = '1927'"), catalogue::ConversionError);
    EXPECT_THROW(cat.Table2.setFiltered(false), catalogue::ConversionError);
    EXPECT_EQ(cat.Table2.filter(), "");
    EXPECT_TRUE(cat.Table2.filtered());
    EXPECT_EQ(cat.Table2.state(), RecordView::State::Editing);
    EXPECT_EQ(cat.Table2.rowCount(), 3);
}

// B's hook would write "Nosferatu" if it were asked. Neither the log nor the reopened record shows
// any trace of it, so a close discards typed text without consulting the links.
TEST_F(DataSourceNotification, CloseAsksNoLinkForItsText) {
    bindAll();
    cat.Table2.open();
    cat.Table2.edit();
    b.onUpdate = [&] { cat.Table2.setFieldText("TITULO", "Nosferatu"); };
    log.clear();
    cat.Table2.close();
    EXPECT_EQ(log, (Log{"C:viewClosed", "B:viewClosed", "A:viewClosed"}));
    cat.Table2.open();
    EXPECT_EQ(cat.Table2.fieldText("TITULO"), "Casablanca");
}

// C is told first and moves to "Metropolis" in row 1; B's failed search leaves that in place. In
// the second half A, told last, finds "refilmagem" in row 2 and overrides C.
TEST_F(DataSourceNotification, LinksMovingTheViewOnOpenDecideInOrderTheLastToldWins) {
    bindAll();
    // Like lists applying the reopen rule: each moves the view to its own value if present.
    c.onOpened = [&] { cat.Table2.locate("TITULO", "Metropolis"); };
    b.onOpened = [&] { cat.Table2.locate("TITULO", "Nenhum"); };  // not found: no move
    cat.Table2.open();
    EXPECT_EQ(cat.Table2.currentRow(), 1);
    // The moves made by C during the round do not cause A to hear of the opening twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A:viewOpened"), 1);

    a.onOpened = [&] { cat.Table2.locate("TITULO1", "refilmagem"); };
    cat.Table2.close();
    cat.Table2.open();
    EXPECT_EQ(cat.Table2.currentRow(), 2);
    EXPECT_FALSE(cat.Table2.eof());
}

// C removes A while the round is still running. B, still bound, is told as usual, so the round
// must cope with its list changing under it.
TEST_F(DataSourceNotification, ALinkUnboundDuringARoundIsNotToldAfterwards) {
    bindAll();
    c.onOpened = [&] { cat.DataSource2.unbind(&a); };
    cat.Table2.open();
    EXPECT_EQ(log, (Log{"C:viewOpened", "B:viewOpened"}));
}

// Had the second bind moved A to the end, A would be told first; had it added a duplicate, A would
// appear twice.
TEST_F(DataSourceNotification, BindingTwiceKeepsTheFirstPlace) {
    bindAll();
    cat.DataSource2.bind(&a);
    EXPECT_EQ(cat.DataSource2.linksInNotificationOrder(),
              (std::vector<catalogue::DataLink*>{&c, &b, &a}));
}

}  // namespace
