/*
 * Synthetic keys type into a memo bound to the SINOPSE field, and moves between rows of the film
 * view then show what was stored and what the memo reads back.
 */
#include "catalogue/controls/DBMemo.h"

#include <QTest>

#include <gtest/gtest.h>

#include "tests/catalogue/controls/ControlsFixture.h"

namespace {

TEST(SynopsisMemo, TabAndEnterAreTypedAndTheTextIsStoredWithTheFilm) {
    fixture::ControlsFixture f;
    catalogue::DBMemo memo(f.films().dataSource(), "SINOPSE", &f.window());
    memo.setGeometry(0, 0, 300, 200);
    f.films().open();
    f.show();
    memo.setFocus();

    QTest::keyClicks(&memo, "Rick");
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClick(&memo, Qt::Key_Tab);
    QTest::keyClicks(&memo, "Ilsa");
    EXPECT_TRUE(memo.hasFocus()) << "Tab stays in the memo";
    EXPECT_EQ(f.films().state(), catalogue::RecordView::State::Editing);

    // Leaving the row stores the edit. The field then holds the line break as \r\n, while the memo
    // shows it as \n.
    f.films().moveToRow(1);
    EXPECT_EQ(memo.toPlainText(), "") << "the next film's synopsis";
    f.films().moveToRow(0);
    EXPECT_EQ(f.films().fieldText("SINOPSE"), "Rick\r\n\tIlsa");
    EXPECT_EQ(memo.toPlainText(), "Rick\n\tIlsa");

    // Escape drops only the "!", because the earlier text was already stored by the move.
    QTest::keyClicks(&memo, "!");
    QTest::keyClick(&memo, Qt::Key_Escape);
    EXPECT_EQ(memo.toPlainText(), "Rick\n\tIlsa");
    f.films().close();
    EXPECT_EQ(memo.toPlainText(), "");
}

}  // namespace
