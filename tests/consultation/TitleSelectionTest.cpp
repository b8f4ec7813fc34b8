// Choosing a title in the title list, and "Completas": what the film record panel shows, which
// rows are marked, which panels give way, in each view mode.
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "ConsultationWindow.h"
#include "catalogue/Catalogue.h"
#include "catalogue/controls/DBEdit.h"
#include "catalogue/controls/DBLookupComboBox.h"
#include "catalogue/controls/DBLookupListBox.h"
#include "catalogue/controls/DBMemo.h"
#include "consultation/FilmRecordPanel.h"
#include "consultation/NameConsultation.h"
#include "mainwindow/StatusBanner.h"
#include "media/TitleMedia.h"
#include "platform/playback/MediaPlayer.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/PictureBox.h"

namespace {

using fixture::cp1252;
using fixture::utf8;

class TitleSelection : public fixture::ConsultationWindow {
protected:
    // The record panel's edit bound to `field`.
    catalogue::DBEdit* editOf(const char* field) {
        for (auto* edit : w().filmRecord->edits)
            if (edit->link().field() == field) return edit;
        ADD_FAILURE() << "no edit for " << field;
        return nullptr;
    }
    std::string shown(const char* field) { return editOf(field)->text().toStdString(); }

    // Whether a row of the title list is drawn in the selection colour (read at its right end,
    // past any text).
    bool marked(int row) {
        catalogue::DBLookupListBox& list = *w().DBLookupListBox1;
        if (row < list.topRow() || row >= list.topRow() + list.visibleRows())
            list.verticalScrollBar()->setValue(row);
        const QImage image = list.viewport()->grab().toImage();
        const int y = (row - list.topRow()) * list.rowHeight() + list.rowHeight() / 2;
        return image.pixelColor(list.viewport()->width() - 4, y) ==
               list.palette().color(QPalette::Highlight);
    }

    bool frameHidden() {
        return !w().Panel6->isVisible() && !w().Panel7->isVisible() && !w().BitBtn1->isVisible();
    }
    void showFrame() {
        w().Panel6->show();
        w().Panel7->show();
        w().BitBtn1->show();
    }
};

TEST_F(TitleSelection, FirstClickShowsThatFilmsRecordAndSynopsisAndMarksItsRow) {
    start();
    ASSERT_FALSE(w().filmRecord->Panel1->isVisible());
    EXPECT_FALSE(marked(2)) << "nothing is marked before the first choice";

    pressTitle("O Auto da Compadecida");

    EXPECT_TRUE(w().filmRecord->Panel1->isVisible());
    EXPECT_EQ(w().catalogue->Table2.currentRow(), 2);
    EXPECT_EQ(w().filmRecord->DBEdit4->text().toStdString(), "O Auto da Compadecida");
    EXPECT_EQ(shown("DIRETOR"), "Guel Arraes");
    EXPECT_EQ(shown("ESTILO"), "Comédia");
    EXPECT_EQ(shown("ATOR3"), "Fernanda Montenegro");
    EXPECT_EQ(w().filmRecord->DBMemo1->toPlainText().toStdString(), stored(2, "SINOPSE"));
    EXPECT_FALSE(w().filmRecord->DBMemo1->toPlainText().isEmpty());

    EXPECT_EQ(utf8(w().DBLookupListBox1->lastChosen()), "O Auto da Compadecida");
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(0));
    EXPECT_FALSE(marked(1));
    // The title went on to the title media.
    EXPECT_EQ(utf8(w().titleMedia->currentTitle()), "O Auto da Compadecida");
    EXPECT_TRUE(w().filmRecord->Image2->isVisible());
}

// The keys of the title list choose as a press does, and each choice runs the selection.
TEST_F(TitleSelection, KeysOfTheTitleListChooseAndShowTheFilm) {
    start();
    pressTitle("Casablanca");
    struct Case {
        const char* what;
        std::function<void(QWidget*)> keys;
        const char* title;
    };
    const Case cases[] = {
        {"Down", [](QWidget* list) { QTest::keyClick(list, Qt::Key_Down); }, "Bonequinha de Luxo"},
        {"Up", [](QWidget* list) { QTest::keyClick(list, Qt::Key_Up); }, "Casablanca"},
        {"End", [](QWidget* list) { QTest::keyClick(list, Qt::Key_End); },
         "Branca de Neve e os Sete Anões"},
        {"Home", [](QWidget* list) { QTest::keyClick(list, Qt::Key_Home); }, "Central do Brasil"},
        // Last, so no earlier search text is pending.
        {"typing", [](QWidget* list) { QTest::keyClicks(list, "mary"); }, "Mary Poppins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w().titleMedia->consultationMedia("");  // the selection must hand the title on again
        c.keys(w().DBLookupListBox1);
        EXPECT_EQ(current("TITULO"), c.title);
        EXPECT_EQ(w().filmRecord->DBEdit4->text().toStdString(), c.title);
        EXPECT_EQ(utf8(w().DBLookupListBox1->lastChosen()), c.title);
        EXPECT_EQ(utf8(w().titleMedia->currentTitle()), c.title);
    }
}

// A choice hides the statistics panel, the entry panel and the status banner in every mode;
// the complete consultation and the consultations by name show the record panel, so a
// selector shown by its command can be reached.
TEST_F(TitleSelection, ClickHidesTheOtherViewsAndShowsThePanelInTheConsultations) {
    struct Case {
        const char* mode;
        std::function<void(mainwindow::TQarFilme&)> enter;
        bool panelShown;
    };
    const Case cases[] = {
        {"complete", [](mainwindow::TQarFilme&) {}, true},
        {"actors", [](mainwindow::TQarFilme& w) { w.menu.Atores1->trigger(); }, true},
        {"styles", [](mainwindow::TQarFilme& w) { w.menu.Estilos1->trigger(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        start();
        c.enter(w());
        // What the statistics, the entry or the rebuild leave behind.
        showFrame();
        pressTitle("Psicose", 1);
        EXPECT_TRUE(frameHidden());
        EXPECT_EQ(w().filmRecord->Panel1->isVisible(), c.panelShown);
        EXPECT_EQ(shown("DIRETOR"), "Gus Van Sant");
        window.reset();
    }
}

TEST_F(TitleSelection, ClickInAnotherModeKeepsTheShownPanelAndShowsTheClickedFilm) {
    start();
    pressTitle("Cidade de Deus");
    ASSERT_TRUE(w().filmRecord->Panel1->isVisible());
    w().menu.Atores1->trigger();
    ASSERT_EQ(w().viewMode(), 2);

    pressTitle("Vidas Secas");
    EXPECT_TRUE(w().filmRecord->Panel1->isVisible());
    EXPECT_EQ(w().filmRecord->DBEdit4->text().toStdString(), "Vidas Secas");
    EXPECT_EQ(shown("DIRETOR"), "Nelson Pereira dos Santos");
    EXPECT_EQ(shown("ATOR4"), "") << "an empty actor field shows blank";
    EXPECT_EQ(w().viewMode(), 2);
}

// Of two films with the same title, the row pressed is the film shown; both rows are marked.
TEST_F(TitleSelection, EachOfTwoEqualTitlesShowsItsOwnRecordAndBothAreMarked) {
    struct Case {
        const char* title;
        const char* directors[2];
    };
    start();
    for (const Case& c : {Case{"Psicose", {"Alfred Hitchcock", "Gus Van Sant"}},
                          Case{"Hamlet", {"Laurence Olivier", "Kenneth Branagh"}}}) {
        SCOPED_TRACE(c.title);
        const int rows[2] = {rowOf(c.title, 0), rowOf(c.title, 1)};
        ASSERT_GE(rows[0], 0);
        ASSERT_GT(rows[1], rows[0]);
        for (int pressed : {1, 0, 1}) {
            pressRow(rows[pressed]);
            EXPECT_EQ(w().catalogue->Table2.currentRow(), rows[pressed]);
            EXPECT_EQ(shown("DIRETOR"), c.directors[pressed]);
            EXPECT_EQ(w().filmRecord->DBMemo1->toPlainText().toStdString(),
                      stored(rows[pressed], "SINOPSE"));
            EXPECT_TRUE(marked(rows[0]));
            EXPECT_TRUE(marked(rows[1]));
            EXPECT_FALSE(marked(rows[0] - 1));
        }
    }
}

TEST_F(TitleSelection, CompletasAfterAnActorConsultationBringsBackEveryTitleAndTheHeading) {
    start();
    const auto everyTitle = listedTitles();
    ASSERT_EQ(everyTitle.size(), 52u);
    pressTitle("Casablanca");
    w().menu.Atores1->trigger();
    chooseName(w().catalogue->Query1, "NOME", "Fernanda Montenegro");
    ASSERT_EQ(listedTitles().size(), 2u);
    const std::string music = w().MediaPlayer1->fileName();
    showFrame();

    w().menu.Completas1->trigger();

    EXPECT_EQ(w().viewMode(), 1);
    EXPECT_EQ(listedTitles(), everyTitle);
    EXPECT_FALSE(w().catalogue->Table2.filtered());
    EXPECT_EQ(w().catalogue->Table2.currentRow(), 0);
    EXPECT_EQ(w().filmRecord->Label9->text(), QStringLiteral("Consulta Individual dos Filmes"));
    for (const auto& selector : w().names->selectors) {
        EXPECT_FALSE(selector.label->isVisibleTo(w().filmRecord->Panel1));
        EXPECT_FALSE(selector.comboBox->isVisibleTo(w().filmRecord->Panel1));
        EXPECT_FALSE(selector.edit->isVisibleTo(w().filmRecord->Panel1));
    }
    EXPECT_TRUE(frameHidden());
    // The players are left as they were.
    EXPECT_EQ(w().MediaPlayer1->fileName(), music);
    EXPECT_TRUE(w().MediaPlayer1->isPlaying());
    // The next choice in the complete consultation shows the record again.
    pressTitle("Hamlet", 1);
    EXPECT_EQ(shown("DIRETOR"), "Kenneth Branagh");
}

// "Completas" does not show the record panel itself: that waits for the next title choice.
TEST_F(TitleSelection, CompletasLeavesAHiddenPanelHiddenUntilTheNextChoice) {
    start();
    w().menu.Diretores1->trigger();
    chooseName(w().catalogue->Query2, "NOME", "John Ford");
    w().menu.Completas1->trigger();
    EXPECT_FALSE(w().filmRecord->Panel1->isVisible());
    pressTitle("Casablanca");
    EXPECT_TRUE(w().filmRecord->Panel1->isVisible());
}

}  // namespace
