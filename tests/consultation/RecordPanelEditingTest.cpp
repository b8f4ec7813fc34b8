// The record panel's edits change the current film: what keeps the change and what drops it,
// and the order in which Tab walks the panel.
#include <QApplication>
#include <QTest>

#include "ConsultationWindow.h"
#include "catalogue/Catalogue.h"
#include "catalogue/controls/DBEdit.h"
#include "catalogue/controls/DBLookupComboBox.h"
#include "catalogue/controls/DBLookupListBox.h"
#include "catalogue/controls/DBMemo.h"
#include "consultation/FilmRecordPanel.h"
#include "consultation/NameConsultation.h"
#include "platform/widgets/Panel.h"

namespace {

class RecordPanelEditing : public fixture::ConsultationWindow {
protected:
    catalogue::DBEdit* editOf(const char* field) {
        for (auto* edit : w().filmRecord->edits)
            if (edit->link().field() == field) return edit;
        ADD_FAILURE() << "no edit for " << field;
        return nullptr;
    }
    // What the focus moves to on Tab (or Shift+Tab) from the focused control.
    QWidget* tab(bool backwards = false) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        return QApplication::focusWidget();
    }
};

// "Cidade de Deus" (the film table's second film): its second title typed on, then the change
// kept or dropped by what comes next.
// A move stores a typed change, and so does every close the window makes itself (a
// consultation's reopen, the end of the program); only a plain close of the view drops it.
TEST_F(RecordPanelEditing, ATypedChangeIsStoredByAMoveAndByTheWindowsClosesAndLostByAPlainClose) {
    struct Case {
        const char* what;
        std::function<void()> then;
        bool stored;
    };
    const Case cases[] = {
        {"another title pressed", [this] { pressTitle("Vidas Secas"); }, true},
        {"Completas", [this] { w().menu.Completas1->trigger(); }, true},
        {"a consultation reopens the film table",
         [this] {
             w().menu.Estilos1->trigger();
             chooseName(w().catalogue->Query3, "ESTILO", "Policial");
         },
         true},
        {"the window closes", [this] { w().close(); }, true},
        {"the view itself is closed", [this] { w().catalogue->Table2.close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        pressTitle("Cidade de Deus");
        catalogue::DBEdit* edit = editOf("TITULO1");
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, " II");
        EXPECT_EQ(w().catalogue->Table2.state(), catalogue::RecordView::State::Editing);
        EXPECT_EQ(stored(1, "TITULO1"), "City of God") << "nothing is stored while typing";

        c.then();

        EXPECT_EQ(stored(1, "TITULO1"), c.stored ? "City of God II" : "City of God");
        EXPECT_EQ(stored(1, "TITULO"), "Cidade de Deus");
        if (w().catalogue->Table2.isOpen()) {
            EXPECT_NE(w().catalogue->Table2.state(), catalogue::RecordView::State::Editing);
        }
        if (c.stored) {
            window.reset();
            start();
            pressTitle("Cidade de Deus");
            EXPECT_EQ(editOf("TITULO1")->text().toStdString(), "City of God II")
                << "the stored change shows after a restart";
        }
        restoreSample();
    }
}

// Tab walks the title, second title, country, director, running time, year, style, studio,
// the six actors, then the synopsis, which takes Tab as text.
TEST_F(RecordPanelEditing, TabWalksThePanelInItsDesignedOrder) {
    start();
    pressTitle("Casablanca");
    ASSERT_EQ(QApplication::focusWidget(), w().DBLookupListBox1);
    for (const char* field : {"TITULO", "TITULO1", "ORIGEM", "DIRETOR", "DURACAO", "ANO", "ESTILO",
                              "ESTUDIO", "ATOR1", "ATOR2", "ATOR3", "ATOR4", "ATOR5", "ATOR6"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(tab(), editOf(field));
    }
    EXPECT_EQ(tab(), w().filmRecord->DBMemo1);
    EXPECT_EQ(tab(), w().filmRecord->DBMemo1) << "Tab is typed into the synopsis";
    EXPECT_TRUE(w().filmRecord->DBMemo1->toPlainText().contains(QLatin1Char('\t')));
}

// Moving on skips what is hidden or disabled, wrapping at either end.
TEST_F(RecordPanelEditing, TabSkipsHiddenAndDisabledControls) {
    start();
    // Before the first choice the panel is hidden: nothing else takes the focus.
    ASSERT_EQ(QApplication::focusWidget(), w().DBLookupListBox1);
    EXPECT_EQ(tab(), w().DBLookupListBox1);

    pressTitle("Casablanca");
    // The name selectors are hidden in the complete consultation: backwards from the title
    // list the focus wraps to the synopsis.
    EXPECT_EQ(tab(true), w().filmRecord->DBMemo1);

    // A disabled edit is passed over.
    editOf("ORIGEM")->setEnabled(false);
    editOf("TITULO1")->setFocus();
    EXPECT_EQ(tab(), editOf("DIRETOR"));

    // The actor selector, once shown, is the last stop before wrapping.
    w().menu.Atores1->trigger();
    w().DBLookupListBox1->setFocus();
    QWidget* last = tab(true);
    const auto& actors = w().names->selectors[0];
    EXPECT_TRUE(last == actors.edit || last == actors.comboBox)
        << (last ? last->metaObject()->className() : "nothing");
}

}  // namespace
