/*
 * Drives a drop-down of field values with mouse, keys and reopened views, and checks the value in
 * the box, the record that becomes current and the clicks raised. The box remembers its chosen
 * value apart from the view's current record, and several tests move one without the other to tell
 * them apart. While the list is open its popup gets the events, so tests aim at the popup and
 * convert points on the box to its coordinates. Two boxes over one view show which of them decides
 * the current record after a reopen.
 */
#include "catalogue/controls/DBLookupComboBox.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "catalogue/controls/LookupPopup.h"
#include "tests/catalogue/controls/ControlsFixture.h"

namespace {

using catalogue::DBLookupComboBox;
using catalogue::LookupPopup;

// A drop-down in the fixture's window, counting its clicks and errors.
class DropDown {
public:
    // `rows` is the most rows the list may show, not a fixed height: a shorter view gives a
    // shorter list. The callbacks keep this object's address, so it must stay where it was built.
    DropDown(fixture::ControlsFixture& f, catalogue::DataSource& source, const char* field,
             int rows, int top = 0)
        : box(source, field, rows, &f.window()) {
        box.setGeometry(10, top, 200, 24);
        QObject::connect(&box, &DBLookupComboBox::clicked, [this] { ++clicks; });
        box.setErrorReporter([this](const std::exception& e) { errors.push_back(e.what()); });
    }

    // Opens by code, without a mouse press. The check is an EXPECT because the ASSERT macros
    // return without a value and cannot be used in a function that returns one.
    LookupPopup& open() {
        box.dropDown();
        EXPECT_NE(box.popup(), nullptr);
        return *box.popup();
    }
    void clickRow(int row) {
        LookupPopup& popup = open();
        QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.rowRect(row).center());
    }

    DBLookupComboBox box;
    int clicks = 0;
    std::vector<std::string> errors;
};

TEST(DropDownPick, SameValueKeepsTheRowPickedAnotherGoesToItsFirstRecord) {
    fixture::ControlsFixture f;  // Casablanca, Metropolis, Casablanca
    DropDown d(f, f.films().dataSource(), "TITULO", 30);
    f.films().open();
    f.show();

    struct Case {
        int row;
        int numero;
    };
    // In order: row 0 gives film 1; row 2 holds the same title, so the picked row counts and gives
    // film 3; row 1 gives film 2. Row 2 now brings a different title, so the view goes to the
    // first Casablanca, film 1. Picking row 2 again keeps the title and gives film 3, and row 0
    // gives film 1.
    const Case picks[] = {{0, 1}, {2, 3}, {1, 2}, {2, 1}, {2, 3}, {0, 1}};
    int clicks = 0;
    for (const Case& pick : picks) {
        d.clickRow(pick.row);
        EXPECT_FALSE(d.box.isDroppedDown());
        EXPECT_EQ(f.numero(), pick.numero) << "row " << pick.row;
        EXPECT_EQ(d.box.boxText(), f.title());
        EXPECT_EQ(d.clicks, ++clicks) << "every pick clicks, the same value too";
    }
}

TEST(DropDownOpen, ShowsAtMostTheDesignedRowsAndCompletesAPendingChange) {
    fixture::ControlsFixture f;
    DropDown two(f, f.films().dataSource(), "TITULO", 2, 0);
    DropDown thirty(f, f.films().dataSource(), "TITULO", 30, 40);
    f.films().open();
    f.show();
    const int rowHeight = catalogue::LookupRows::rowHeight(two.box.font());

    EXPECT_EQ(two.open().height(), 2 * rowHeight + 2) << "two of three rows";
    two.box.closeUp();

    // The new film is left unposted, so opening has to store it before the list can show it. That
    // makes four rows, fewer than the 30 allowed, and the list is as high as the view is long.
    f.films().append();
    f.films().setFieldText("TITULO", "Nosferatu");
    LookupPopup& popup = thirty.open();
    EXPECT_EQ(f.films().rowCount(), 4) << "the new film was stored before the list opened";
    EXPECT_EQ(f.films().state(), catalogue::RecordView::State::Browsing);
    EXPECT_EQ(popup.height(), 4 * rowHeight + 2);
    EXPECT_EQ(f.films().currentRow(), 0) << "nothing chosen: the first record";
    EXPECT_EQ(popup.highlightedRow(), 0);
    QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.rowRect(3).center());
    EXPECT_EQ(thirty.box.boxText(), "Nosferatu");

    // Moves the view but not the box, which still holds "Nosferatu". Opening goes back to row 3
    // without a click, so the count stays at the one from the pick.
    f.films().moveToRow(1);
    EXPECT_EQ(thirty.open().highlightedRow(), 3);
    EXPECT_EQ(f.films().currentRow(), 3) << "opening goes to the box's value";
    EXPECT_EQ(thirty.clicks, 1);
}

// Four ways of closing are tried on one box, and the checks at the end cover them together: no
// click, no text and no chosen value.
TEST(DropDownOpen, PressOnTheBoxOpensAndEscOrAPressOutsideCloseWithoutAPick) {
    fixture::ControlsFixture f;
    DropDown d(f, f.films().dataSource(), "TITULO", 5, 10);
    f.films().open();
    f.show();
    const QPoint onBox = d.box.rect().center();

    // The press alone opens the list, before the button is released. That release then goes to the
    // popup and must not count as a press outside it, or the list would close at once.
    QTest::mousePress(&d.box, Qt::LeftButton, {}, onBox);
    ASSERT_TRUE(d.box.isDroppedDown());
    LookupPopup* popup = d.box.popup();
    // The release of the opening press, over the box, leaves the list open.
    QTest::mouseRelease(popup, Qt::LeftButton, {}, popup->mapFromGlobal(d.box.mapToGlobal(onBox)));
    EXPECT_TRUE(d.box.isDroppedDown());
    // Moves only the highlight, so that Esc has something to discard: a highlighted row is not yet
    // a choice.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(d.box.isDroppedDown());

    popup = &d.open();
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->mapFromGlobal(d.box.mapToGlobal(onBox)));
    EXPECT_FALSE(d.box.isDroppedDown()) << "a second press on the box";

    popup = &d.open();
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(popup->width() + 50, popup->height() + 50));
    EXPECT_FALSE(d.box.isDroppedDown());

    popup = &d.open();
    // The press is on a row but the release is 40 pixels below the list. The release decides, so
    // nothing is picked.
    QTest::mousePress(popup, Qt::LeftButton, {}, popup->rowRect(1).center());
    QTest::mouseRelease(popup, Qt::LeftButton, {},
                        QPoint(popup->width() / 2, popup->height() + 40));
    EXPECT_FALSE(d.box.isDroppedDown()) << "a release outside the list";

    EXPECT_EQ(d.clicks, 0);
    EXPECT_EQ(d.box.boxText(), "");
    EXPECT_FALSE(d.box.hasChosen());
}

// Ten films and a limit of 8 give a list of 8 rows. With the window near the top of the screen it
// fits under the box; with the window's top 60 pixels from the bottom edge it does not, and opens
// upwards at the box's width.
TEST(DropDownOpen, GoesAboveTheBoxWhenItWouldPassTheBottomOfTheScreen) {
    fixture::ControlsFixture f(fixture::numberedTitles(10));
    DropDown d(f, f.films().dataSource(), "TITULO", 8, 10);
    f.films().open();
    f.show();
    const QRect screen = d.box.screen()->geometry();

    f.window().move(screen.left() + 20, screen.top() + 20);
    QRect box(d.box.mapToGlobal(QPoint(0, 0)), d.box.size());
    // QRect::bottom() is the last pixel row inside the rectangle, so touching without a gap means
    // a difference of 1.
    EXPECT_EQ(d.open().geometry().top(), box.bottom() + 1);
    d.box.closeUp();

    f.window().move(screen.left() + 20, screen.bottom() - 60);
    // The box has moved with the window, so its place on the screen has to be read again.
    box = QRect(d.box.mapToGlobal(QPoint(0, 0)), d.box.size());
    const QRect above = d.open().geometry();
    EXPECT_EQ(above.bottom() + 1, box.top());
    EXPECT_EQ(above.width(), box.width());
}

TEST(DropDownKeys, EnterWhileOpenIsAPickAndNoKeyHandlerSeesIt) {
    fixture::ControlsFixture f({"Alpha", "Beta", "Gamma"});
    DropDown d(f, f.films().dataSource(), "TITULO", 5);
    QSignalSpy keyDowns(&d.box, &DBLookupComboBox::keyDown);
    f.films().open();
    f.show();
    d.box.setFocus();

    QTest::keyClick(&d.box, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(d.box.isDroppedDown());
    // Leaves out whatever the opening Alt+Down announced, so the count below covers only the keys
    // sent to the open list.
    keyDowns.clear();
    QTest::keyClick(d.box.popup(), Qt::Key_Down);
    QTest::keyClick(d.box.popup(), Qt::Key_Return);
    EXPECT_FALSE(d.box.isDroppedDown());
    EXPECT_EQ(d.box.boxText(), "Beta");
    EXPECT_EQ(d.clicks, 1);
    EXPECT_EQ(keyDowns.count(), 0);

    QTest::keyClick(&d.box, Qt::Key_Return);
    EXPECT_EQ(keyDowns.count(), 1) << "a closed box passes Enter on to the key handler";
    EXPECT_EQ(d.clicks, 1);
}

TEST(DropDownKeys, ClosedUpDownStepFromTheChosenValueAndTypingSearches) {
    fixture::ControlsFixture f({"Alpha", "Beta", "Gamma"});
    DropDown d(f, f.films().dataSource(), "TITULO", 5);
    qint64 now = 0;
    // Each reading of the clock is 2500 ms after the last, longer than the two seconds for which
    // typed text is kept. So "a" followed by "g" searches for "g", not "ag".
    d.box.setClock([&now] { return now += 2500; });  // every search key starts afresh
    f.films().open();
    f.show();
    d.box.setFocus();

    struct Case {
        Qt::Key key;
        const char* chosen;
    };
    const Case cases[] = {
        {Qt::Key_Down, "Alpha"},  // nothing chosen yet: the first record
        {Qt::Key_Down, "Beta"},  {Qt::Key_Down, "Gamma"}, {Qt::Key_Down, "Gamma"},
        {Qt::Key_Up, "Beta"},    {Qt::Key_A, "Alpha"},    {Qt::Key_G, "Gamma"},
    };
    int clicks = 0;
    for (const Case& c : cases) {
        // Arrows are sent as keys and letters as text. The Qt code of a letter key equals its
        // capital character, so Key_G becomes the typed "g".
        if (c.key == Qt::Key_Up || c.key == Qt::Key_Down)
            QTest::keyClick(&d.box, c.key);
        else
            QTest::keyClicks(&d.box, QString(QChar(c.key).toLower()));
        EXPECT_EQ(d.box.boxText(), c.chosen);
        EXPECT_EQ(f.title(), c.chosen);
        EXPECT_EQ(d.clicks, ++clicks);
    }
    // The message is streamed only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(d.errors.empty()) << d.errors.front();

    // The box holds "Gamma" while the view stands on "Alpha". One step up from the box gives
    // "Beta"; from the current record there would be nowhere to go.
    f.films().moveToRow(0);
    QTest::keyClick(&d.box, Qt::Key_Up);
    EXPECT_EQ(f.title(), "Beta") << "steps from the chosen value, not from the current record";
}

// The actor list query with the entry panel's fifth and sixth actor pickers: the sixth is
// bound first, so it is told last of a reopen and has the last word.
TEST(DropDownReopen, ActorQueryPrefersTheLastToldPickerThatFindsItsValue) {
    fixture::ControlsFixture f;  // actors Zeca, Ana, O'Neil, ana
    catalogue::Catalogue& c = f.views();
    DropDown sixth(f, c.DataSource6, "NOME", 15, 0);
    DropDown fifth(f, c.DataSource6, "NOME", 16, 30);
    c.Query1.open();
    f.show();
    sixth.box.setFocus();
    QTest::keyClicks(&sixth.box, "z");
    fifth.box.setFocus();
    QTest::keyClicks(&fifth.box, "o");
    ASSERT_EQ(sixth.box.lastChosen(), "Zeca");
    ASSERT_EQ(fifth.box.lastChosen(), "O'Neil");
    c.Query1.first();

    // Deletes through the actor table; the query is closed and opened afterwards to read the list
    // anew. A failed ASSERT here leaves only this lambda, not the test.
    auto removeActor = [&c](const char* name) {
        c.Table1.open();
        ASSERT_TRUE(c.Table1.locate("NOME", name));
        c.Table1.remove();
        c.Table1.close();
    };
    struct Case {
        const char* removed;  // from the actor list before the reopen
        const char* current;
        const char* sixthBox;
        const char* fifthBox;
    };
    // Removals add up from case to case. With both actors present the sixth picker decides, giving
    // Zeca; without Zeca its box is empty and the fifth's O'Neil stands; without either, no picker
    // moves the view.
    const Case cases[] = {
        {nullptr, "Zeca", "Zeca", "O'Neil"},
        {"Zeca", "O'Neil", "", "O'Neil"},
        {"O'Neil", nullptr, "", ""},  // neither: the view stays on its first record
    };
    for (const Case& k : cases) {
        if (k.removed) removeActor(k.removed);
        c.Query1.close();
        // Closing empties the box but not the remembered value, which the next opening looks up
        // again.
        EXPECT_EQ(sixth.box.boxText(), "");
        c.Query1.open();
        if (k.current)
            EXPECT_EQ(c.Query1.fieldText("NOME"), k.current);
        else
            EXPECT_EQ(c.Query1.currentRow(), 0);
        EXPECT_EQ(sixth.box.boxText(), k.sixthBox);
        EXPECT_EQ(fifth.box.boxText(), k.fifthBox);
    }
    EXPECT_EQ(sixth.box.lastChosen(), "Zeca") << "a value not found is remembered";
    EXPECT_EQ(sixth.clicks + fifth.clicks, 2) << "a reopen raises no click";
}

}  // namespace
