/*
 * Drives a scrolling title list over the film table with mouse, scroll bar, page keys, typed
 * search and reopened views. A choice by mouse or key makes a record current, remembers its title
 * and raises a click, whereas the scroll bar or a move by code changes only the current record.
 * Marking goes by the remembered title, so equal titles are marked together. TitleList records the
 * current row at each click, which also shows that the view has moved before the click is raised.
 * Rows count from 0, film numbers from 1.
 */
#include "catalogue/controls/DBLookupListBox.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "catalogue/controls/DBLookupComboBox.h"
#include "catalogue/controls/LookupPopup.h"
#include "tests/catalogue/controls/ControlsFixture.h"
#include "tests/catalogue/controls/InputHelpers.h"

namespace {

using catalogue::DBLookupListBox;
using fixture::rowCentre;

const QColor listBackground(128, 0, 0);  // maroon, as the window sets it
// Set by the tests instead of taken from the platform's palette, so that pixel colours can be
// compared exactly and a marked row differs from the maroon background.
const QColor selection(0, 0, 128);

// A title list of `rowsInSight` rows over the film table, the titles recorded at each click.
class TitleList {
public:
    TitleList(fixture::ControlsFixture& f, int rowsInSight)
        : list(f.films().dataSource(), "TITULO", &f.window()) {
        list.setColors(listBackground, Qt::yellow);
        QPalette p = list.palette();
        p.setColor(QPalette::Highlight, selection);
        list.setPalette(p);
        // Without a frame the viewport gets the full height set below, so exactly `rowsInSight`
        // rows fit. The expected top rows and page steps depend on that.
        list.setFrameShape(QFrame::NoFrame);
        list.setGeometry(0, 0, 200, rowsInSight * list.rowHeight());
        // The slot reads the view through the fixture, so the fixture has to outlive this object.
        QObject::connect(&list, &DBLookupListBox::clicked,
                         [&f, this] { clicks.push_back(f.films().currentRow()); });
        list.setErrorReporter([this](const std::exception& e) { errors.push_back(e.what()); });
    }
    QWidget* viewport() { return list.viewport(); }

    DBLookupListBox list;
    std::vector<int> clicks;  // current row at each click
    std::vector<std::string> errors;
};

// The press chooses row 1, the three moves rows 2 to 4, and the release clicks once more on row 4,
// which makes five clicks. Row 4 is film number 5 with the title "Film 004".
TEST(TitleListMouse, PressAndDragOverThreeRowsChoosesEachInTurn) {
    fixture::ControlsFixture f(fixture::numberedTitles(8));
    TitleList t(f, 6);
    f.films().open();
    f.show();

    QTest::mousePress(t.viewport(), Qt::LeftButton, {}, rowCentre(t.list, 1));
    for (int row = 2; row <= 4; ++row) {
        // A mouse move has no button of its own, hence NoButton; the button held down goes in the
        // next argument, and that is what makes the move a drag.
        QMouseEvent move(QEvent::MouseMove, rowCentre(t.list, row),
                         t.viewport()->mapToGlobal(rowCentre(t.list, row)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t.viewport(), &move);
    }
    QTest::mouseRelease(t.viewport(), Qt::LeftButton, {}, rowCentre(t.list, 4));

    EXPECT_EQ(t.clicks, (std::vector<int>{1, 2, 3, 4, 4}));
    EXPECT_EQ(f.numero(), 5);
    EXPECT_EQ(t.list.lastChosen(), "Film 004");
    EXPECT_TRUE(t.list.hasFocus());
}

// The mark follows the title, so choosing row 2 marks row 0 as well. The record follows the
// pressed row, so the two presses give films 3 and 1 although the title is the same.
TEST(TitleListMouse, EqualTitlesAreBothMarkedAndEachPressShowsItsOwnRecord) {
    fixture::ControlsFixture f;  // Casablanca, Metropolis, Casablanca
    TitleList t(f, 3);
    f.films().open();
    f.show();
    EXPECT_NE(fixture::rowColour(t.list, 0), selection) << "nothing is marked before a choice";

    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, rowCentre(t.list, 2));
    EXPECT_EQ(f.numero(), 3);
    EXPECT_EQ(f.films().fieldText("TITULO1"), "");
    EXPECT_EQ(fixture::rowColour(t.list, 0), selection);
    EXPECT_EQ(fixture::rowColour(t.list, 1), listBackground);
    EXPECT_EQ(fixture::rowColour(t.list, 2), selection);

    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, rowCentre(t.list, 0));
    EXPECT_EQ(f.numero(), 1);
}

// Before a choice the outline stands on the first row only while the view has just been opened or
// sent to its first record. After a choice it goes to the rows holding the chosen title. In both
// cases it needs the focus.
TEST(TitleListLooks, FocusOutlineOnTheFirstRowAfterOpeningAndOnTheChosenRows) {
    fixture::ControlsFixture f;  // Casablanca, Metropolis, Casablanca
    TitleList t(f, 3);
    f.films().open();
    f.show();
    auto outlined = [&t](int row) { return fixture::rowOutlined(t.list, row); };

    // Showing the window may already have given the list the focus, so it is taken away explicitly
    // first.
    t.list.clearFocus();
    EXPECT_FALSE(outlined(0)) << "no focus, no outline";
    t.list.setFocus();
    EXPECT_TRUE(outlined(0));
    EXPECT_FALSE(outlined(1));
    EXPECT_NE(fixture::rowColour(t.list, 0), selection);

    f.films().moveToRow(1);
    EXPECT_FALSE(outlined(0)) << "only right after the view opens or goes first";
    f.films().first();
    EXPECT_TRUE(outlined(0));

    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, rowCentre(t.list, 1));
    EXPECT_EQ(std::vector<bool>({outlined(0), outlined(1), outlined(2)}),
              std::vector<bool>({false, true, false}));
    // Steps from Metropolis in row 1 to row 2. The chosen title is now Casablanca, so row 0 gets
    // an outline too.
    QTest::keyClick(&t.list, Qt::Key_Down);
    EXPECT_EQ(std::vector<bool>({outlined(0), outlined(1), outlined(2)}),
              std::vector<bool>({true, false, true}))
        << "both Casablancas";
    t.list.clearFocus();
    EXPECT_FALSE(outlined(0) || outlined(2));
}

TEST(TitleListMouse, DraggingBelowTheListScrollsOneRecordPerTickAndChoosesIt) {
    fixture::ControlsFixture f(fixture::numberedTitles(12));
    TitleList t(f, 4);
    f.films().open();
    f.show();

    QTest::mousePress(t.viewport(), Qt::LeftButton, {}, rowCentre(t.list, 3));
    // The last pixel inside is at height - 1, so height + 20 lies 21 pixels beyond it.
    const QPoint below(10, t.viewport()->height() + 20);  // 21 px out: the shortest tick
    QMouseEvent move(QEvent::MouseMove, below, t.viewport()->mapToGlobal(below), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t.viewport(), &move);
    EXPECT_EQ(f.films().currentRow(), 4) << "leaving the edge scrolls at once";

    // The timer needs a running event loop, which this wait provides. Seven more ticks lead from
    // row 4 to 11, the last of the 12 films, where the row stays; with 4 rows in sight the top row
    // is then 8.
    QTRY_COMPARE_WITH_TIMEOUT(f.films().currentRow(), 11, 2000);
    EXPECT_EQ(t.list.topRow(), 8);
    EXPECT_EQ(t.list.lastChosen(), "Film 011");
    EXPECT_EQ(t.clicks.back(), 11);

    QTest::mouseRelease(t.viewport(), Qt::LeftButton, {}, below);
    const size_t clicks = t.clicks.size();
    // Long enough for several of the shortest ticks, 10 ms each, so scrolling that went on would
    // add clicks.
    QTest::qWait(50);
    EXPECT_EQ(t.clicks.size(), clicks) << "the release stops the scrolling";
}

TEST(TitleListMouse, ScrollTickShortensWithTheDistanceOutside) {
    // The values follow 200 - 15 * pixels with a floor of 10: 5 pixels give 200 - 75 = 125, 12
    // give 20, and 13 would give 5 and so get 10.
    const std::pair<int, int> cases[] = {{1, 185}, {5, 125}, {12, 20}, {13, 10}, {40, 10}};
    for (auto [pixels, interval] : cases)
        EXPECT_EQ(DBLookupListBox::scrollInterval(pixels), interval) << pixels << " px";
}

// Whether the view is open decides, not whether there are rows. On an open empty table the press
// and the release each click, but there is no title to remember.
TEST(TitleListMouse, ClosedViewIgnoresPressesAndAnOpenEmptyListStillClicks) {
    fixture::ControlsFixture f(std::vector<std::string>{});
    TitleList t(f, 4);
    f.show();
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, rowCentre(t.list, 0));
    EXPECT_TRUE(t.clicks.empty());
    EXPECT_TRUE(t.errors.empty());

    f.films().open();
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, rowCentre(t.list, 0));
    EXPECT_EQ(t.clicks.size(), 2u);  // press and release
    EXPECT_FALSE(t.list.hasChosen());
}

TEST(TitleListScrollBar, MovesTheCurrentRecordIntoSightWithoutChoosing) {
    fixture::ControlsFixture f(fixture::numberedTitles(30));
    TitleList t(f, 5);
    f.films().open();
    f.show();
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, rowCentre(t.list, 1));
    // Forgets the clicks of the choice above, so an empty list later means that the scroll bar
    // raised none.
    t.clicks.clear();

    // The bar's value is the top row. Row 1, current until now, would fall out of sight, so row 20
    // becomes current instead, while the remembered title stays "Film 001".
    t.list.verticalScrollBar()->setValue(20);
    EXPECT_EQ(t.list.topRow(), 20);
    EXPECT_EQ(f.films().currentRow(), 20);
    EXPECT_TRUE(t.clicks.empty());
    EXPECT_EQ(t.list.lastChosen(), "Film 001");
}

// Page keys count from the first row in sight holding the chosen value.
TEST(TitleListKeys, StepAndPageFromTheChosenRowInSight) {
    fixture::ControlsFixture f(fixture::numberedTitles(30));
    TitleList t(f, 5);
    f.films().open();
    f.show();
    t.list.setFocus();

    struct Case {
        Qt::Key key;
        int row;
        int top;
    };
    // With 5 rows in sight a page is 4 rows: from row 1, PageDown goes to 5 and the top moves to
    // 1, just enough to show it. From row 10, PageUp goes to 6, which becomes the top row. At
    // either end a key changes nothing but still clicks.
    const Case cases[] = {
        {Qt::Key_Down, 1, 0},   {Qt::Key_PageDown, 5, 1}, {Qt::Key_PageDown, 9, 5},
        {Qt::Key_Right, 10, 6}, {Qt::Key_PageUp, 6, 6},   {Qt::Key_Up, 5, 5},
        {Qt::Key_Left, 4, 4},   {Qt::Key_End, 29, 25},    {Qt::Key_PageDown, 29, 25},
        {Qt::Key_Home, 0, 0},   {Qt::Key_PageUp, 0, 0},
    };
    // No choice yet: the first key returns to the first record without stepping.
    QTest::keyClick(&t.list, Qt::Key_Down);
    EXPECT_EQ(f.films().currentRow(), 0);
    for (const Case& c : cases) {
        QTest::keyClick(&t.list, c.key);
        EXPECT_EQ(f.films().currentRow(), c.row) << "key " << c.key;
        EXPECT_EQ(t.list.topRow(), c.top) << "key " << c.key;
        EXPECT_EQ(t.clicks.back(), c.row);
    }
}

// The scroll bar has moved the view to row 15 while the choice stays on row 2. The key neither
// pages from 15 nor adds a page to 2: it only brings row 2 back, as the top row.
TEST(TitleListKeys, PageKeyWithTheChosenValueOutOfSightReturnsToItWithoutStepping) {
    fixture::ControlsFixture f(fixture::numberedTitles(30));
    TitleList t(f, 5);
    f.films().open();
    f.show();
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, rowCentre(t.list, 2));
    t.list.verticalScrollBar()->setValue(15);
    ASSERT_EQ(f.films().currentRow(), 15);

    QTest::keyClick(&t.list, Qt::Key_PageDown);
    EXPECT_EQ(f.films().currentRow(), 2);
    EXPECT_EQ(t.list.topRow(), 2);
    EXPECT_EQ(t.list.lastChosen(), "Film 002");
}

TEST(TitleListSearch, TypedTextFindsTheFirstMatchIgnoringCaseAndResetsAfterTwoSeconds) {
    fixture::ControlsFixture f({"Metropolis", "casablanca", "Cidade", "Casablanca", "Citizen"});
    TitleList t(f, 5);
    qint64 now = 0;
    // The clock returns the test's own variable, so the time between keys is exact and no real
    // waiting is needed.
    t.list.setClock([&now] { return now; });
    f.films().open();
    f.show();
    t.list.setFocus();

    struct Case {
        qint64 at;
        QString keys;
        int row;  // current row afterwards
        size_t clicks;
    };
    // Each pause is measured from the key before, not from the start of the text. From 100 to 2100
    // is 2000 ms, so the text goes on; from 2100 to 4101 is 2001 ms, so it starts again.
    const Case cases[] = {
        {0, "C", 1, 1},     // first title starting with c, whatever the case
        {100, "i", 2, 2},   // "ci"
        {2100, "t", 4, 3},  // "cit": 2000 ms since the last key is not yet more
        {4101, "m", 0, 4},  // the text was cleared: "m"
        {4200, "x", 0, 4},  // a miss changes nothing and keeps "m"
        {4300, "e", 0, 5},  // "me"
    };
    for (const Case& c : cases) {
        now = c.at;
        QTest::keyClicks(&t.list, c.keys);
        EXPECT_EQ(f.films().currentRow(), c.row) << c.keys.toStdString() << " at " << c.at;
        EXPECT_EQ(t.clicks.size(), c.clicks) << c.keys.toStdString() << " at " << c.at;
    }

    // Backspace drops the whole text "me", not just its last letter. With "m" left, the letters of
    // "cas" would miss one after another and the row would stay 0.
    QTest::keyClick(&t.list, Qt::Key_Backspace);
    QTest::keyClicks(&t.list, "cas");
    EXPECT_EQ(f.films().currentRow(), 1);
    EXPECT_EQ(t.list.lastChosen(), "casablanca");
}

TEST(TitleListReopen, FilmTablePrefersThePickerThenTheListThenTheFirstFilm) {
    fixture::ControlsFixture f({"Alpha", "Beta", "Gamma", "Delta"});
    // The entry panel's title picker comes before the title list in binding order, so it is
    // told last and has the last word.
    catalogue::DBLookupComboBox picker(f.films().dataSource(), "TITULO", 30, &f.window());
    picker.setGeometry(300, 0, 150, 24);
    TitleList t(f, 4);
    f.films().open();
    f.show();

    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, rowCentre(t.list, 1));  // Beta
    // Moves the view to Delta without choosing it, so a return to Beta on reopening can come only
    // from the list's memory, not from the last current record.
    f.films().moveToRow(3);
    ASSERT_EQ(t.list.lastChosen(), "Beta");

    struct Case {
        const char* filter;  // "" : no condition
        const char* pickerValue;
        const char* current;
    };
    // The cases run on one pair of controls, and the list remembers Beta throughout. It decides
    // while the picker has no value or its value is filtered out; when Beta is filtered out too,
    // the first film left, Gamma, is current.
    const Case cases[] = {
        {"", nullptr, "Beta"},
        {"TITULO = 'Gamma' or TITULO = 'Beta'", nullptr, "Beta"},
        {"TITULO = 'Gamma' or TITULO = 'Delta'", nullptr, "Gamma"},
        {"", "Delta", "Delta"},
        {"TITULO = 'Gamma' or TITULO = 'Beta'", "Delta", "Beta"},
    };
    for (const Case& c : cases) {
        // The pick is made in the view left by the case before: Gamma and Delta the first time,
        // all four films the second. Delta is last in both, so End reaches it.
        if (c.pickerValue) {
            picker.dropDown();
            ASSERT_NE(picker.popup(), nullptr);
            QTest::keyClick(picker.popup(), Qt::Key_End);
            QTest::keyClick(picker.popup(), Qt::Key_Return);
            ASSERT_EQ(picker.lastChosen(), c.pickerValue);
        }
        // The filter is changed while the table is closed, and the opening that follows makes both
        // controls look up their values in the filtered view.
        f.films().close();
        f.films().setFilter(c.filter);
        f.films().open();
        EXPECT_EQ(f.title(), c.current) << "filter " << c.filter;
    }
    EXPECT_EQ(picker.boxText(), "") << "the picker's value is not in the last view";
}

}  // namespace
