/*
 * Drives an edit box bound to a table field with real key, mouse, focus and clipboard events, and
 * checks both what the box shows and what reaches the view behind it. A keystroke puts the view
 * into editing, leaving the box writes its text to the field, and a move of the view stores the
 * record. RecordPanel sets two such boxes beside a title list over one film table, so that text
 * pending in one control meets a move asked by another. It opens the table after its controls
 * exist and shows the window last, because typing and focus need an active window.
 */
#include "catalogue/controls/DBEdit.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include "catalogue/ConversionError.h"
#include "catalogue/controls/DBLookupComboBox.h"
#include "catalogue/controls/DBLookupListBox.h"
#include "tests/catalogue/controls/ControlsFixture.h"
#include "tests/catalogue/controls/InputHelpers.h"

namespace {

using catalogue::DBEdit;
using catalogue::RecordView;

// An edit in the fixture's window, counting beeps and errors.
class Edit {
public:
    // Both callbacks keep this object's address, so an Edit has to stay where it was built. The
    // box is a child of the fixture's window yet owned here as a member, so it must be destroyed
    // before the fixture; otherwise the window would delete it as its child.
    Edit(fixture::ControlsFixture& f, catalogue::DataSource& source, const char* field, int top = 0)
        : edit(source, field, &f.window()) {
        edit.setGeometry(300, top, 200, 24);
        edit.setBeep([this] { ++beeps; });
        edit.setErrorReporter([this](const std::exception& e) { errors.push_back(e.what()); });
    }
    DBEdit edit;
    int beeps = 0;
    std::vector<std::string> errors;
};

// The film record panel in small: the title list and an edit of the film table.
class RecordPanel : public ::testing::Test {
protected:
    // The list binds to the film data source before the two edits, following the order of the
    // members. Opening the table afterwards is what fills the three controls with the first film.
    RecordPanel()
        : list(f.films().dataSource(), "TITULO", &f.window()),
          title(f, f.films().dataSource(), "TITULO"),
          number(f, f.films().dataSource(), "NUMERO", 30) {
        list.setGeometry(0, 0, 200, 5 * list.rowHeight());
        list.setErrorReporter([this](const std::exception& e) { listErrors.push_back(e.what()); });
        f.films().open();
        f.show();
    }
    // The viewport is the widget that gets the mouse events of a scrolling list. The press also
    // takes the focus from an edit, which makes that edit write its text before the list acts.
    void pressRow(int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, fixture::rowCentre(list, row));
    }

    // Declared first so that it is destroyed last: the controls below are children of its window
    // and have to leave it before it goes.
    fixture::ControlsFixture f;
    catalogue::DBLookupListBox list;
    Edit title;
    Edit number;
    std::vector<std::string> listErrors;
};

// Typed text waits in the edit until the table moves: pressing row 1 first stores "Casablanca II"
// in film 1 and then makes film 2 current. Closing has no such step, so the "Casablanca I" left by
// the backspace is dropped and the reopened table shows "Casablanca II" again.
TEST_F(RecordPanel, TypingIsStoredWhenTheListMovesAndLostWhenTheTableCloses) {
    EXPECT_EQ(title.edit.text(), "Casablanca");
    title.edit.setFocus();
    // Puts the cursor at the end without a selection, so the keys add to the title instead of
    // replacing it.
    title.edit.end(false);
    QTest::keyClicks(&title.edit, " II");
    EXPECT_EQ(f.films().state(), RecordView::State::Editing) << "the first key starts the edit";

    pressRow(1);
    EXPECT_EQ(f.numero(), 2);
    EXPECT_EQ(title.edit.text(), "Metropolis");
    f.films().moveToRow(0);
    EXPECT_EQ(f.title(), "Casablanca II");

    title.edit.setFocus();
    QTest::keyClick(&title.edit, Qt::Key_Backspace);
    EXPECT_EQ(title.edit.text(), "Casablanca I");
    f.films().close();
    EXPECT_EQ(title.edit.text(), "");
    f.films().open();
    f.films().moveToRow(0);
    EXPECT_EQ(title.edit.text(), "Casablanca II");
    EXPECT_TRUE(title.errors.empty());
}

// Leaving the box writes the text to the field but does not post the record, so the table stays
// modified. Esc therefore goes back to the field's present value, "Ninotchka", not to the
// "Casablanca" still stored in the file, and the record remains in editing.
TEST_F(RecordPanel, TextIsWrittenOnFocusLossAndEscBringsBackTheStoredValue) {
    std::vector<std::string> titlesOnExit;
    const auto exits = QObject::connect(&title.edit, &DBEdit::exited, [&] {
        titlesOnExit.push_back(f.films().fieldText("TITULO"));
    });
    title.edit.setFocus();
    title.edit.selectAll();
    QTest::keyClicks(&title.edit, "Ninotchka");
    number.edit.setFocus();
    EXPECT_EQ(f.films().fieldText("TITULO"), "Ninotchka");
    EXPECT_TRUE(f.films().modified());
    EXPECT_EQ(titlesOnExit, std::vector<std::string>{"Ninotchka"}) << "the exit sees the text";

    title.edit.setFocus();
    QTest::keyClicks(&title.edit, "xyz");
    QTest::keyClick(&title.edit, Qt::Key_Escape);
    EXPECT_EQ(title.edit.text(), "Ninotchka");
    EXPECT_EQ(title.edit.selectedText(), "Ninotchka");
    EXPECT_EQ(f.films().state(), RecordView::State::Editing);
    // The slot writes to a local vector, while the edit lives until the fixture is torn down. A
    // focus loss during teardown would otherwise reach a vector that no longer exists.
    QObject::disconnect(exits);
}

// Keys are judged one character at a time: a number box refuses letters that cannot occur in a
// number but lets "1-2" through, although it is no number, because the whole text is judged only
// when it is converted. A title box refuses what its character set lacks.
TEST_F(RecordPanel, RefusedCharactersBeepAndChangeNothing) {
    struct Case {
        Edit* edit;
        QString typed;
        QString text;  // afterwards (typed at the end of the stored value)
        int beeps;
    };
    const Case cases[] = {
        {&number, "x", "1", 1},
        {&number, "-2", "1-2", 0},  // signs, digits and exponents are for the conversion to judge
        {&number, "5e", "15e", 0},
        {&title, QString::fromUtf8("Ω"), "Casablanca", 1},  // Windows-1252 has no Greek
        {&title, QString::fromUtf8("é€"), QString::fromUtf8("Casablancaé€"), 0},
    };
    for (const Case& c : cases) {
        // Drops the text left by the case before, so each case starts from the stored "1" or
        // "Casablanca". It also keeps the change of focus from the number to the title from
        // putting "15e" to the conversion.
        f.films().cancel();
        c.edit->beeps = 0;
        c.edit->edit.setFocus();
        c.edit->edit.end(false);
        fixture::typeText(&c.edit->edit, c.typed);
        EXPECT_EQ(c.edit->edit.text(), c.text) << c.typed.toStdString();
        EXPECT_EQ(c.edit->beeps, c.beeps) << c.typed.toStdString();
    }
    EXPECT_EQ(f.films().fieldText("TITULO"), "Casablanca") << "nothing written yet";
}

// A paste is taken or refused as a whole: "Ωmega" is not cut down to "mega", gives a single beep
// and does not even start an edit. The second text holds only characters of the set and goes in at
// the cursor, after the title.
TEST_F(RecordPanel, PastingWhatWindows1252CannotHoldBeeps) {
    title.edit.setFocus();
    QApplication::clipboard()->setText(QString::fromUtf8("Ωmega"));
    QTest::keySequence(&title.edit, QKeySequence::Paste);
    EXPECT_EQ(title.edit.text(), "Casablanca");
    EXPECT_EQ(title.beeps, 1);
    EXPECT_EQ(f.films().state(), RecordView::State::Browsing);

    QApplication::clipboard()->setText(QString::fromUtf8(" Ômega"));
    QTest::keySequence(&title.edit, QKeySequence::Paste);
    EXPECT_EQ(title.edit.text(), QString::fromUtf8("Casablanca Ômega"));
    EXPECT_EQ(f.films().state(), RecordView::State::Editing);
}

// The title column is 40 characters wide, so the last 5 of the 45 keys are dropped. Selecting all
// first makes the typed text replace the title instead of sharing the width with it.
TEST_F(RecordPanel, TextFieldTakesAtMostTheColumnWidth) {
    title.edit.setFocus();
    title.edit.selectAll();
    QTest::keyClicks(&title.edit, QString(45, 'a'));
    EXPECT_EQ(title.edit.text(), QString(40, 'a'));
}

TEST_F(RecordPanel, NumbersAreRightAlignedWhileUnfocused) {
    // alignment() also carries the vertical flags, so the horizontal one is picked out with a mask
    // instead of compared for equality.
    EXPECT_TRUE(number.edit.alignment() & Qt::AlignRight);
    EXPECT_TRUE(title.edit.alignment() & Qt::AlignLeft);
    number.edit.setFocus();
    EXPECT_TRUE(number.edit.alignment() & Qt::AlignLeft);
}

// The press takes the focus from the number box, which tries to convert "1-2" and fails. The edit
// reports that once and takes the focus back, and the list drops its press without a message of
// its own. Once the text is "12", the same press goes through and stores the number on the way.
TEST_F(RecordPanel, ConversionErrorStopsTheMoveAndReturnsTheFocusWithTheTextSelected) {
    number.edit.setFocus();
    number.edit.selectAll();
    QTest::keyClicks(&number.edit, "1-2");

    pressRow(2);  // leaving the edit for the title list
    ASSERT_EQ(number.errors.size(), 1u);
    EXPECT_TRUE(number.edit.hasFocus());
    EXPECT_EQ(number.edit.selectedText(), "1-2");
    EXPECT_EQ(f.films().currentRow(), 0) << "the press did not move the film table";
    EXPECT_TRUE(listErrors.empty()) << "one message, from the edit";
    EXPECT_FALSE(list.hasChosen());

    // A move asked by code has the same text pending, but here the refusal reaches the caller as
    // an exception, and the current row stays where it was.
    EXPECT_THROW(f.films().next(), catalogue::ConversionError) << "a move asked elsewhere";
    EXPECT_EQ(f.films().currentRow(), 0);

    number.edit.selectAll();
    QTest::keyClicks(&number.edit, "12");
    pressRow(2);
    EXPECT_EQ(f.numero(), 3);
    f.films().moveToRow(0);
    EXPECT_EQ(f.numero(), 12);
}

// On X11 the error box closes before the window manager makes the window active again, so
// the press that left the edit goes on in an inactive window. It still chooses nothing: the
// refusal is raised once, by the edit, for the title list and for a drop-down of the same view.
TEST_F(RecordPanel, RefusedTextRaisesOneMessageThoughTheWindowIsInactiveAfterTheBox) {
    catalogue::DBLookupComboBox titles(f.films().dataSource(), "TITULO", 7, &f.window());
    titles.setGeometry(300, 60, 200, 24);
    std::vector<std::string> titlesErrors;
    titles.setErrorReporter([&](const std::exception& e) { titlesErrors.push_back(e.what()); });
    titles.show();
    // Has no parent, so it is a window of its own and can take the activation away from the film
    // window, as an error box does.
    QWidget boxStandIn;
    // Replaces the reporter set by Edit, so it has to record the message itself. Waiting here
    // until the other window is active makes the rest of the press run while the film window is
    // inactive.
    number.edit.setErrorReporter([&](const std::exception& e) {
        number.errors.push_back(e.what());
        boxStandIn.show();
        boxStandIn.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&boxStandIn));
    });
    struct Case {
        const char* what;
        std::function<void()> press;
    };
    const Case presses[] = {
        {"title list", [&] { pressRow(2); }},
        {"drop-down", [&] { QTest::mouseClick(&titles, Qt::LeftButton); }},
    };
    for (const Case& c : presses) {
        SCOPED_TRACE(c.what);
        // The first press leaves its message and its refused text behind. Clearing the one and
        // retyping the other lets the drop-down meet the same situation as the list.
        number.errors.clear();
        number.edit.setFocus();
        number.edit.selectAll();
        QTest::keyClicks(&number.edit, "1-2");

        c.press();
        boxStandIn.hide();
        f.window().activateWindow();
        // hasFocus() is true only in the active window, so the checks below have to wait until the
        // film window is active again.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window()));

        EXPECT_EQ(number.errors.size(), 1u);
        EXPECT_TRUE(listErrors.empty());
        EXPECT_TRUE(titlesErrors.empty());
        EXPECT_TRUE(number.edit.hasFocus());
        EXPECT_EQ(number.edit.selectedText(), "1-2");
        EXPECT_EQ(f.films().currentRow(), 0);
        EXPECT_FALSE(list.hasChosen());
        EXPECT_FALSE(titles.isDroppedDown());
    }
}

// The signal's first argument is the key code. Enter is announced like a letter but leaves the
// text alone, so just one "a" is added to the title.
TEST_F(RecordPanel, KeyDownAnnouncesEveryKeyAndEnterChangesNothing) {
    QSignalSpy keys(&title.edit, &DBEdit::keyDown);
    title.edit.setFocus();
    QTest::keyClick(&title.edit, Qt::Key_Return);
    QTest::keyClick(&title.edit, Qt::Key_A);
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys.at(0).at(0).toInt(), int(Qt::Key_Return));
    EXPECT_EQ(title.edit.text(), "Casablancaa");
}

TEST(QueryEdit, ReadOnlyViewIgnoresKeysWithoutMessageOrBeep) {
    fixture::ControlsFixture f;
    Edit actor(f, f.views().DataSource6, "NOME");
    f.views().Query1.open();
    f.show();
    const QString before = actor.edit.text();
    // An empty text would let the comparisons below pass without showing that the keys were
    // ignored.
    ASSERT_FALSE(before.isEmpty());

    actor.edit.setFocus();
    QTest::keyClicks(&actor.edit, "xy");
    QTest::keyClick(&actor.edit, Qt::Key_Backspace);
    QTest::keyClick(&actor.edit, Qt::Key_Delete);
    EXPECT_EQ(actor.edit.text(), before);
    EXPECT_EQ(f.views().Query1.state(), RecordView::State::Browsing);
    EXPECT_TRUE(actor.errors.empty());
    EXPECT_EQ(actor.beeps, 0);

    f.views().Query1.next();
    EXPECT_NE(actor.edit.text(), before) << "it still follows the query";
}

// With no record to edit, the first key starts an insertion instead. The focus never leaves the
// box, so it is post() that has to collect the pending "Nova" before it stores the film.
TEST(EmptyFilmTable, FirstKeyStartsANewFilm) {
    fixture::ControlsFixture f(std::vector<std::string>{});
    Edit title(f, f.films().dataSource(), "TITULO");
    f.films().open();
    f.show();
    title.edit.setFocus();
    QTest::keyClicks(&title.edit, "Nova");
    EXPECT_EQ(f.films().state(), RecordView::State::Inserting);
    f.films().post();
    EXPECT_EQ(f.films().rowCount(), 1);
    EXPECT_EQ(f.title(), "Nova");
}

}  // namespace
