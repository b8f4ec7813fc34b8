// Editing, inserting, posting, cancelling and removing through the record views, and
// "completing a pending change" before every move (never on close).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/ConversionError.h"
#include "tests/catalogue/DbfFixture.h"

namespace {

using catalogue::Catalogue;
using catalogue::RecordView;
using catalogue::TableView;

// Pairs the catalogue under test with a way to check the file behind its back, so a test can tell
// a stored change from one that is only pending in a view.
class RecordViewEditing : public ::testing::Test {
protected:
    fixture::FixtureCatalogue dir;
    Catalogue cat{dir.path()};

    // What a fresh view of the film file shows: every title in stored order.
    std::vector<std::string> storedTitles() {
        // A separate view with its filter switched off reads the file anew, so pending values in
        // the tested view cannot show up here.
        TableView fresh("Fresh", "FreshSource", dir.path(), "Filme.DBF", false);
        fresh.open();
        std::vector<std::string> titles;
        for (int row = 0; row < fresh.rowCount(); ++row)
            titles.push_back(fresh.rowText(row, "TITULO"));
        return titles;
    }
};

// One way of leaving the current record; the name becomes part of the generated test's name, so it
// must be a valid and distinct identifier.
struct MoveCase {
    const char* name;
    std::function<void(TableView&)> move;
};

// Every move completes the pending change: a changed record is stored.
class PendingChangeStoredByMove : public RecordViewEditing,
                                  public ::testing::WithParamInterface<MoveCase> {};

// Starts on the middle film so that a change stored in the wrong row would show in the list. After
// the store no "Metropolis" is left, so the Locate case also covers a search that finds nothing.
TEST_P(PendingChangeStoredByMove, ChangedRecordIsStored) {
    TableView& films = cat.Table2;
    films.open();
    films.next();
    films.edit();
    films.setFieldText("TITULO", "Nosferatu");
    GetParam().move(films);
    // Only Editing is excluded, because the Append case rightly leaves the view with another new
    // record in progress.
    EXPECT_NE(films.state(), RecordView::State::Editing);
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"Casablanca", "Nosferatu", "Casablanca"}));
}

// The assigned record must land after the three existing films. In the Append case the second new
// record is still pending, so it does not appear in the stored titles.
TEST_P(PendingChangeStoredByMove, NewRecordIsStored) {
    TableView& films = cat.Table2;
    films.open();
    films.append();
    films.setFieldText("TITULO", "Nosferatu");
    films.setFieldNumber("numero", 4);
    GetParam().move(films);
    EXPECT_EQ(storedTitles(),
              (std::vector<std::string>{"Casablanca", "Metropolis", "Casablanca", "Nosferatu"}));
}

// A new record to which nothing was assigned is dropped by a move, and the file keeps its three
// films. An explicit post behaves differently and stores even a blank record.
TEST_P(PendingChangeStoredByMove, UnchangedNewRecordIsCancelled) {
    TableView& films = cat.Table2;
    films.open();
    films.append();
    GetParam().move(films);
    EXPECT_EQ(storedTitles().size(), 3u);
}

// Eight ways to leave a record, each run through the three tests above, which makes 24 tests. A
// new kind of move belongs in this list to come under the same rule.
INSTANTIATE_TEST_SUITE_P(
    EveryMove, PendingChangeStoredByMove,
    ::testing::Values(MoveCase{"First", [](TableView& v) { v.first(); }},
                      MoveCase{"Next", [](TableView& v) { v.next(); }},
                      MoveCase{"Last", [](TableView& v) { v.last(); }},
                      MoveCase{"Append", [](TableView& v) { v.append(); }},
                      MoveCase{"MoveToRow", [](TableView& v) { v.moveToRow(0); }},
                      MoveCase{"Locate", [](TableView& v) { v.locate("TITULO", "Metropolis"); }},
                      MoveCase{"FilterSwitch", [](TableView& v) { v.setFiltered(false); }},
                      MoveCase{"Condition", [](TableView& v) { v.setFilter("ANO = '1927'"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the moves: closing stores nothing, whether the pending change is an edit or a
// new record.
TEST_F(RecordViewEditing, CloseDropsAPendingEditOrNewRecord) {
    TableView& films = cat.Table2;
    films.open();
    films.edit();
    films.setFieldText("TITULO", "Nosferatu");
    films.close();
    films.open();
    EXPECT_EQ(films.fieldText("TITULO"), "Casablanca") << "the next open shows the stored value";

    // The same for an append: although a title was assigned, the file still holds three films.
    films.append();
    films.setFieldText("TITULO", "Nosferatu");
    films.close();
    EXPECT_EQ(storedTitles().size(), 3u);
}

// With no record to edit, edit() starts a new one, so callers can use edit and post without first
// checking for an empty table. The view stays at eof until the post gives it a row.
TEST_F(RecordViewEditing, EditThenPostOnAnEmptyTableInsertsOneRecord) {
    TableView& stamp = cat.Table5;
    stamp.open();
    stamp.edit();
    EXPECT_EQ(stamp.state(), RecordView::State::Inserting);
    EXPECT_TRUE(stamp.eof());
    stamp.setFieldText("data", "21/12/2026 09:00:00");
    stamp.post();
    EXPECT_EQ(stamp.state(), RecordView::State::Browsing);
    EXPECT_EQ(stamp.rowCount(), 1);
    EXPECT_FALSE(stamp.eof());

    // Opening again proves that the record is in the file, and reading "DATA" after writing "data"
    // that the letter case of the name does not matter.
    stamp.close();
    stamp.open();
    EXPECT_EQ(stamp.rowCount(), 1);
    EXPECT_EQ(stamp.fieldText("DATA"), "21/12/2026 09:00:00");
}

// An explicit post stores the new record even though no field was assigned, where a move would
// have dropped it.
TEST_F(RecordViewEditing, EditThenPostWithoutAssignmentStillInsertsOnAnEmptyTable) {
    cat.Table5.open();
    cat.Table5.edit();
    cat.Table5.post();
    cat.Table5.close();
    cat.Table5.open();
    EXPECT_EQ(cat.Table5.rowCount(), 1);
}

// The new record belongs to no row until it is posted, so eof stays true even after an assignment.
// The post places it fourth, at row 3 of 4, and makes it current.
TEST_F(RecordViewEditing, AppendKeepsEofUntilPostedAndPostShowsTheNewRecord) {
    TableView& films = cat.Table2;
    films.open();
    films.append();
    EXPECT_TRUE(films.eof());
    EXPECT_EQ(films.fieldText("TITULO"), "") << "a new record starts blank";
    // A blank numeric field reads as zero instead of raising a conversion error.
    EXPECT_EQ(films.fieldNumber("numero"), 0);
    films.setFieldText("TITULO", "Nosferatu");
    EXPECT_TRUE(films.eof());
    films.post();
    EXPECT_FALSE(films.eof());
    EXPECT_EQ(films.currentRow(), 3);
    EXPECT_EQ(films.rowCount(), 4);
    EXPECT_EQ(films.fieldText("TITULO"), "Nosferatu");
}

// Removing during an insert only drops the pending record. The count of three in both the view and
// the file shows that no stored film was taken in its place.
TEST_F(RecordViewEditing, AppendThenDeleteRemovesNothingAndRaisesNothing) {
    TableView& films = cat.Table2;
    films.open();
    films.append();
    films.setFieldText("TITULO", "Nosferatu");
    EXPECT_NO_THROW(films.remove());
    EXPECT_EQ(films.state(), RecordView::State::Browsing);
    EXPECT_EQ(films.rowCount(), 3);
    EXPECT_EQ(storedTitles().size(), 3u);
}

// The record that follows takes over after a removal; when the last one goes, the one before it
// does. Starting with three films, removing the first and then the last leaves "Metropolis" for
// both checks.
TEST_F(RecordViewEditing, DeleteRemovesTheCurrentRecordAndShowsItsNeighbour) {
    TableView& films = cat.Table2;
    films.open();
    films.remove();  // the first film
    EXPECT_EQ(films.fieldText("TITULO"), "Metropolis") << "the record that followed";
    films.last();
    films.remove();
    EXPECT_EQ(films.fieldText("TITULO"), "Metropolis") << "the one before the removed last";
    EXPECT_FALSE(films.eof());
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"Metropolis"}));

    // Removing the only record left empties the view, which then stands at its beginning and its
    // end at once.
    films.remove();
    EXPECT_EQ(films.rowCount(), 0);
    EXPECT_TRUE(films.eof());
    EXPECT_TRUE(films.bof());
    EXPECT_TRUE(storedTitles().empty());
}

// The record being edited is the one removed, and its new title goes with it: both "Casablanca"
// films remain and "Nosferatu" is nowhere in the file.
TEST_F(RecordViewEditing, DeleteWhileEditingRemovesTheRecordAndDropsTheEdit) {
    TableView& films = cat.Table2;
    films.open();
    films.next();
    films.edit();
    films.setFieldText("TITULO", "Nosferatu");
    films.remove();
    EXPECT_EQ(films.state(), RecordView::State::Browsing);
    EXPECT_EQ(storedTitles(), (std::vector<std::string>{"Casablanca", "Casablanca"}));
}

// Covers both kinds of pending change: cancelling an edit restores the old title and clears the
// modified flag, and cancelling an append adds nothing.
TEST_F(RecordViewEditing, CancelPutsTheStoredValuesBack) {
    TableView& films = cat.Table2;
    films.open();
    films.edit();
    films.setFieldText("TITULO", "Nosferatu");
    EXPECT_TRUE(films.modified());
    films.cancel();
    EXPECT_FALSE(films.modified());
    EXPECT_EQ(films.fieldText("TITULO"), "Casablanca");
    films.append();
    films.cancel();
    // Rows count from zero, so row 2 is the third and last film; the view does not return to row
    // 0, where it stood before the append.
    EXPECT_EQ(films.currentRow(), 2) << "after an append is cancelled the last record is current";
    EXPECT_EQ(storedTitles().size(), 3u);
}

// The second view posts while the first is browsing, which leaves the first showing an old value.
// Reading the record again at edit() makes the edit start from what is stored now and not from the
// copy taken at open.
TEST_F(RecordViewEditing, EditRereadsTheRecordFromTheFile) {
    TableView& films = cat.Table2;
    TableView other("Other", "OtherSource", dir.path(), "Filme.DBF", false);
    films.open();
    other.open();
    other.edit();
    other.setFieldText("TITULO", "Nosferatu");
    other.post();
    EXPECT_EQ(films.fieldText("TITULO"), "Casablanca") << "browsing shows what was read";
    films.edit();
    EXPECT_EQ(films.fieldText("TITULO"), "Nosferatu");
}

// The first view posts its edit without knowing of the record the second has just appended. Both
// changes must survive, so a post may not write back an outdated record count or disturb other
// rows.
TEST_F(RecordViewEditing, TwoViewsOfOneFileSeeEachOthersPostsAfterAReopen) {
    TableView& films = cat.Table2;
    TableView other("Other", "OtherSource", dir.path(), "Filme.DBF", false);
    films.open();
    other.open();

    other.append();
    other.setFieldText("TITULO", "Nosferatu");
    other.post();
    films.edit();
    films.setFieldText("TITULO", "Ninotchka");
    films.post();

    // Both views are opened again before comparing, because neither is expected to follow the
    // other's changes while open.
    films.close();
    films.open();
    other.close();
    other.open();
    for (TableView* view : {&films, &other}) {
        ASSERT_EQ(view->rowCount(), 4) << view->name();
        EXPECT_EQ(view->rowText(0, "TITULO"), "Ninotchka") << view->name();
        EXPECT_EQ(view->rowText(3, "TITULO"), "Nosferatu") << view->name();
    }
}

// Takes the next number from the last film, 3 + 1 = 4, and stores it in two numeric fields.
// Reading one back as text must give "4", without decimals.
TEST_F(RecordViewEditing, NumbersAreWrittenAndReadAsNumbers) {
    TableView& films = cat.Table2;
    films.open();
    films.last();
    const double next = films.fieldNumber("numero") + 1;
    films.append();
    films.setFieldNumber("numero", next);
    films.setFieldNumber("fita", next);
    films.setFieldText("TITULO", "Nosferatu");
    films.post();
    films.close();
    films.open();
    films.last();
    EXPECT_EQ(films.fieldNumber("numero"), 4);
    EXPECT_EQ(films.fieldText("fita"), "4");
    // This column was never assigned in the new record, and it is a text column, so a blank has to
    // count as zero there too.
    EXPECT_EQ(films.fieldNumber("DURACAO"), 0) << "blank text reads 0";
}

// "Reino Unido da Gra-B" is exactly 20 characters. The cut shows right after the assignment,
// before the post, so what the view displays is what will be stored.
TEST_F(RecordViewEditing, TextIsCutToTheColumnWidthWithoutAMessage) {
    cat.Table6.open();  // PAIS is 20 characters wide
    cat.Table6.edit();
    cat.Table6.setFieldText("PAIS", "Reino Unido da Gra-Bretanha");
    EXPECT_EQ(cat.Table6.fieldText("PAIS"), "Reino Unido da Gra-B");
    cat.Table6.post();
    cat.Table6.close();
    cat.Table6.open();
    EXPECT_EQ(cat.Table6.fieldText("PAIS"), "Reino Unido da Gra-B");
}

// An assignment that must fail, with the exact message expected; the name again ends up in the
// test's name.
struct ConversionCase {
    const char* name;
    std::function<void(TableView&)> assign;
    const char* message;
};

// Reuses the editing fixture, so each bad value meets a fresh set of tables.
class ConversionErrorStoresNothing : public RecordViewEditing,
                                     public ::testing::WithParamInterface<ConversionCase> {};

// The view is put into Editing first, so the failure comes from the value and not from the state.
// Afterwards the modified flag must still be clear, or a later post or move would store a record
// nobody changed.
TEST_P(ConversionErrorStoresNothing, ValueAndModifiedFlagStayAsTheyWere) {
    TableView& films = cat.Table2;
    films.open();
    films.edit();
    try {
        GetParam().assign(films);
        FAIL() << "no conversion error";
    } catch (const catalogue::ConversionError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    EXPECT_FALSE(films.modified());
    EXPECT_EQ(films.state(), RecordView::State::Editing);
    // Both target fields are read back, so a value that was partly assigned before the error would
    // show.
    EXPECT_EQ(films.fieldNumber("numero"), 1);
    EXPECT_EQ(films.fieldText("TITULO"), "Casablanca");
}

// The message for a number sent to a text field says 'TITULO' although the case passes "titulo":
// it quotes the column's own name, not the caller's spelling.
INSTANTIATE_TEST_SUITE_P(
    BadValues, ConversionErrorStoresNothing,
    ::testing::Values(
        ConversionCase{"WordIntoNumber", [](TableView& v) { v.setFieldText("numero", "abc"); },
                       "'abc' não é um valor de ponto flutuante válido"},
        ConversionCase{"TwoSeparators", [](TableView& v) { v.setFieldText("numero", "1.2.3"); },
                       "'1.2.3' não é um valor de ponto flutuante válido"},
        ConversionCase{"NumberIntoText", [](TableView& v) { v.setFieldNumber("titulo", 7); },
                       "Campo 'TITULO' não é numérico"}),
    [](const auto& info) { return std::string(info.param.name); });

// DURACAO is a text column, yet its "102" reads as a number. "Casablanca" cannot be read that way
// and throws instead of giving zero, so zero stands for blank and not for unreadable text.
TEST_F(RecordViewEditing, ReadingATextFieldAsANumberNeedsANumberInIt) {
    cat.Table2.open();
    EXPECT_EQ(cat.Table2.fieldNumber("DURACAO"), 102);
    EXPECT_THROW(cat.Table2.fieldNumber("TITULO"), catalogue::ConversionError);
}

// A single space empties the numeric field, which then shows no text and reads as zero. The comma
// in "12,0" is taken as the decimal separator, giving 12 and not 120.
TEST_F(RecordViewEditing, BlankTextClearsANumericField) {
    cat.Table2.open();
    cat.Table2.edit();
    cat.Table2.setFieldText("fita", " ");
    EXPECT_EQ(cat.Table2.fieldText("fita"), "");
    EXPECT_EQ(cat.Table2.fieldNumber("fita"), 0);
    cat.Table2.setFieldText("fita", "12,0");
    EXPECT_EQ(cat.Table2.fieldNumber("fita"), 12);
}

}  // namespace
