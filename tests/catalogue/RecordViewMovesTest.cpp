// Opening, moving and the end and start flags of the record views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/ViewError.h"
#include "tests/catalogue/DbfFixture.h"

namespace {

using catalogue::Catalogue;
using catalogue::RecordView;

// The film table these tests start from has three records, titled Casablanca, Metropolis and
// Casablanca, so its rows run from 0 to 2.
class RecordViewMoves : public ::testing::Test {
protected:
    fixture::FixtureCatalogue dir;
    Catalogue cat{dir.path()};

    // Starts at the current record, not at the first, and leaves the view with eof set. The flag
    // is tested before each read, so a view already at its end gives an empty list.
    std::vector<std::string> titlesByNextLoop(RecordView& view) {
        std::vector<std::string> titles;
        while (!view.eof()) {
            titles.push_back(view.fieldText("TITULO"));
            view.next();
        }
        return titles;
    }
};

// On a view with records bof and eof differ after opening; on an empty one both are set and the
// row is -1, yet reading a field does not throw.
TEST_F(RecordViewMoves, OpenShowsTheFirstRecordWithBofSetAndEofOnlyWhenEmpty) {
    cat.Table2.open();
    EXPECT_EQ(cat.Table2.state(), RecordView::State::Browsing);
    EXPECT_EQ(cat.Table2.fieldText("TITULO"), "Casablanca");
    EXPECT_EQ(cat.Table2.currentRow(), 0);
    EXPECT_TRUE(cat.Table2.bof());
    EXPECT_FALSE(cat.Table2.eof());

    cat.Table5.open();  // the update stamp table holds no record
    EXPECT_TRUE(cat.Table5.bof());
    EXPECT_TRUE(cat.Table5.eof());
    EXPECT_EQ(cat.Table5.currentRow(), -1);
    EXPECT_EQ(cat.Table5.fieldText("data"), "");
}

// A second open must not reload or rewind: the view stays on row 1, where next() left it.
TEST_F(RecordViewMoves, OpenTwiceKeepsThePosition) {
    cat.Table2.open();
    cat.Table2.next();
    cat.Table2.open();
    EXPECT_EQ(cat.Table2.currentRow(), 1);
}

// The third next() finds no further record, so it sets eof and leaves row 2 current. The flag then
// stays set, which is why the second loop collects nothing until first() clears it.
TEST_F(RecordViewMoves, NextLoopVisitsEveryRecordOnceAndDoesNotRunASecondTime) {
    cat.Table2.open();
    EXPECT_EQ(titlesByNextLoop(cat.Table2),
              (std::vector<std::string>{"Casablanca", "Metropolis", "Casablanca"}));
    EXPECT_TRUE(cat.Table2.eof());
    EXPECT_EQ(cat.Table2.currentRow(), 2) << "Next at the last record stays on it";
    EXPECT_TRUE(titlesByNextLoop(cat.Table2).empty());

    cat.Table2.first();
    EXPECT_EQ(titlesByNextLoop(cat.Table2).size(), 3u);
}

TEST_F(RecordViewMoves, NextClearsBofAndLastSetsEofOnANonEmptyView) {
    cat.Table2.open();
    cat.Table2.next();
    EXPECT_FALSE(cat.Table2.bof());
    EXPECT_EQ(cat.Table2.fieldNumber("numero"), 2);

    // last() sets eof at once, while its record is still current and readable. A loop on eof
    // started after it would therefore skip that record.
    cat.Table2.last();
    EXPECT_TRUE(cat.Table2.eof());
    EXPECT_EQ(cat.Table2.fieldNumber("NUMERO"), 3);
    cat.Table2.next();  // already at the end: nothing
    EXPECT_EQ(cat.Table2.currentRow(), 2);

    cat.Table2.first();
    EXPECT_TRUE(cat.Table2.bof());
    EXPECT_FALSE(cat.Table2.eof());
    EXPECT_EQ(cat.Table2.currentRow(), 0);
}

// The filter matches no film, so the table is open but shows no row; last() must then cope without
// a record to go to.
TEST_F(RecordViewMoves, LastOnAnEmptyTableReadsZeroAndBlank) {
    cat.Table2.setFilter("TITULO = 'Nenhum'");
    cat.Table2.open();
    cat.Table2.last();
    EXPECT_TRUE(cat.Table2.eof());
    EXPECT_EQ(cat.Table2.fieldNumber("numero"), 0);
    EXPECT_EQ(cat.Table2.fieldText("TITULO"), "");
    EXPECT_EQ(cat.Table2.fieldNumber("TITULO"), 0) << "a blank text reads as the number 0";
}

TEST_F(RecordViewMoves, FieldNamesAreFoundWithoutRegardToCase) {
    cat.Table2.open();
    for (const char* name : {"titulo", "TITULO", "Titulo", "tItUlO"})
        EXPECT_EQ(cat.Table2.fieldText(name), "Casablanca") << name;
    cat.Table1.open();
    EXPECT_EQ(cat.Table1.fieldText("nome"), "Zeca");
    // fieldIndex answers -1 for an unknown name, where fieldText throws. NOMES shows that the
    // whole name has to match, not just its beginning.
    EXPECT_EQ(cat.Table1.fieldIndex("Nome"), 0);
    EXPECT_EQ(cat.Table1.fieldIndex("NOMES"), -1);
}

TEST_F(RecordViewMoves, MoveToRowAndLocateMakeTheChosenRecordCurrent) {
    cat.Table2.open();
    cat.Table2.last();
    // Choosing a row clears the eof that last() had set, even though no call to first() came
    // between.
    cat.Table2.moveToRow(1);
    EXPECT_EQ(cat.Table2.fieldText("TITULO"), "Metropolis");
    EXPECT_FALSE(cat.Table2.eof());

    EXPECT_TRUE(cat.Table2.locate("titulo", "Casablanca"));
    EXPECT_EQ(cat.Table2.currentRow(), 0) << "the first of two equal titles";
    EXPECT_FALSE(cat.Table2.locate("TITULO", "casablanca")) << "an exact, case-sensitive search";
    EXPECT_EQ(cat.Table2.currentRow(), 0);

    cat.Table2.moveToRow(7);  // past the end: nothing moves
    EXPECT_EQ(cat.Table2.currentRow(), 0);
    // rowText reads another row without making it current, so row 0 is still the current one here.
    EXPECT_EQ(cat.Table2.rowText(2, "TITULO1"), "refilmagem");
    EXPECT_EQ(cat.Table2.rowText(3, "TITULO"), "");
    EXPECT_EQ(cat.Table2.rowCount(), 3);
}

TEST_F(RecordViewMoves, DeletedRecordsAreNotShown) {
    // Replaces the fixture's country file, and has to do so before the view opens it. Rows count
    // only the records shown: Chile is the fourth record in the file but row 1 of the view.
    fixture::writeTable(dir.file("Pais.DBF"), {{"PAIS", 'C', 20}},
                        {{"*deleted*"}, {"Brasil"}, {"*deleted*"}, {"Chile"}});
    cat.Table6.open();
    EXPECT_EQ(cat.Table6.rowCount(), 2);
    EXPECT_EQ(cat.Table6.fieldText("PAIS"), "Brasil");
    cat.Table6.next();
    EXPECT_EQ(cat.Table6.fieldText("PAIS"), "Chile");
}

// Queries about a closed view answer instead of throwing, unlike moves and edits. With eof set, a
// Next loop over a closed view ends before its first step.
TEST_F(RecordViewMoves, ClosedViewReportsBothFlagsAndNoRows) {
    EXPECT_FALSE(cat.Table2.isOpen());
    EXPECT_TRUE(cat.Table2.eof());
    EXPECT_TRUE(cat.Table2.bof());
    EXPECT_EQ(cat.Table2.rowCount(), 0);
    EXPECT_EQ(cat.Table2.currentRow(), -1);
    EXPECT_TRUE(cat.Table2.fields().empty());
}

}  // namespace

// A row found by its field as the list shows it: stored titles read in place, the row being
// edited by its edit, numbers as shown; none found gives -1 and moves nothing.
TEST_F(RecordViewMoves, FindRowLooksAtEachRowAsItIsShown) {
    // The inner lambda keeps only the pointer to the prefix, so the text must outlive it; string
    // literals do.
    auto startsWith = [](const char* prefix) {
        return [prefix](std::string_view value) { return value.rfind(prefix, 0) == 0; };
    };
    cat.Table2.open();
    EXPECT_EQ(cat.Table2.findRow("TITULO", startsWith("Metro")), 1);
    // Rows 0 and 2 both begin with Casa; the search runs from the top and gives the first.
    EXPECT_EQ(cat.Table2.findRow("TITULO", startsWith("Casa")), 0);
    EXPECT_EQ(cat.Table2.findRow("numero", startsWith("3")), 2);
    EXPECT_EQ(cat.Table2.findRow("TITULO", startsWith("Zeta")), -1);

    cat.Table2.moveToRow(2);
    cat.Table2.edit();
    cat.Table2.setFieldText("TITULO", "Zeta");
    // Nothing has been posted, so Zeta exists only in the pending edit of row 2, and finding it
    // neither stores nor drops that edit.
    EXPECT_EQ(cat.Table2.findRow("TITULO", startsWith("Zeta")), 2);
    EXPECT_EQ(cat.Table2.currentRow(), 2);
    cat.Table2.cancel();

    // An edit in the middle: the rows before and after it are read as stored, it as edited.
    cat.Table2.moveToRow(0);
    cat.Table2.edit();
    cat.Table2.setFieldText("TITULO", "Zeta");
    // Row 0 is stored as Casablanca but now shows Zeta, so the search for Casa passes over it and
    // stops at row 2.
    EXPECT_EQ(cat.Table2.findRow("TITULO", startsWith("Casa")), 2);
    EXPECT_EQ(cat.Table2.findRow("TITULO", startsWith("Zeta")), 0);
    EXPECT_EQ(cat.Table2.findRow("TITULO", startsWith("Metro")), 1);
    // An unknown field is an error, not a search without result: -1 is kept for values that no row
    // has.
    EXPECT_THROW(cat.Table2.findRow("IDADE", startsWith("x")), catalogue::ViewError);
}
