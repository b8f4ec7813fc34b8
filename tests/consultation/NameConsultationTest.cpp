// The consultation by actor, director, style and studio through the real window: what each
// command shows, which films a chosen name leaves in the title list, which film stays current,
// and what happens to the poster and the music.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include "ConsultationWindow.h"
#include "catalogue/Catalogue.h"
#include "catalogue/controls/DBEdit.h"
#include "catalogue/controls/DBLookupComboBox.h"
#include "catalogue/controls/DBLookupListBox.h"
#include "catalogue/controls/LookupPopup.h"
#include "consultation/FilmRecordPanel.h"
#include "consultation/NameConsultation.h"
#include "mainwindow/StatusBanner.h"
#include "media/TitleMedia.h"
#include "platform/playback/MediaPlayer.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/PictureBox.h"

namespace {

using fixture::utf8;
using Titles = std::vector<std::string>;

const char* const kNoTrailer = "Não Existe Trailler Disponível";

class NameConsultation : public fixture::ConsultationWindow {
protected:
    QAction* command(int mode) {
        QAction* const actions[] = {w().menu.Atores1, w().menu.Diretores1, w().menu.Estilos1,
                                    w().menu.EstudiosDistribuidores1};
        return actions[mode - 2];
    }
    // The list query and name field of a mode's selector.
    catalogue::QueryView& query(int mode) {
        catalogue::QueryView* const queries[] = {&w().catalogue->Query1, &w().catalogue->Query2,
                                                 &w().catalogue->Query3, &w().catalogue->Query4};
        return *queries[mode - 2];
    }
    static const char* nameField(int mode) { return mode == 4 ? "ESTILO" : "NOME"; }

    // The command of `mode`, then `name` chosen in its selector.
    void consult(int mode, const std::string& name) {
        command(mode)->trigger();
        chooseName(query(mode), nameField(mode), name);
    }

    void showFrame() {
        w().Panel6->show();
        w().Panel7->show();
        w().BitBtn1->show();
    }
    bool frameHidden() {
        return !w().Panel6->isVisible() && !w().Panel7->isVisible() && !w().BitBtn1->isVisible();
    }

    // Key presses carrying each character, as typed (QTest's clicks carry Latin-1 only).
    static void type(QWidget* widget, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &release);
        }
    }
};

// Each command sets its mode and heading and shows its own selector only, whatever was shown
// before; it leaves the film table's filter and the record panel's visibility as they were.
TEST_F(NameConsultation, CommandsShowTheirSelectorOnlyAndLeaveFilterAndPanelAlone) {
    struct Case {
        int mode;
        const char* heading;
        const char* caption;
        bool dropDownOnTop;  // the style selector's drop-down covers its edit
    };
    const Case cases[] = {
        {2, "Consulta Indivudual por Atores", "Escolha o Ator ", false},
        {3, "Consulta Indivudual por Diretores", "Escolha o Diretor", false},
        {4, "Consulta Indivudual por Estilos", "Escolha o Estilo", true},
        {5, "Consulta Indivudual por Estudios", "Escolha o Estudio", false},
        {3, "Consulta Indivudual por Diretores", "Escolha o Diretor", false},
        {2, "Consulta Indivudual por Atores", "Escolha o Ator ", false},
    };
    for (const bool panelShown : {false, true}) {
        SCOPED_TRACE(panelShown ? "record panel shown" : "record panel hidden");
        start();
        if (panelShown) pressTitle("Casablanca");
        consult(2, "Fernanda Montenegro");
        const Titles films = listedTitles();
        ASSERT_EQ(films.size(), 2u);
        const std::string filter = w().catalogue->Table2.filter();
        QWidget* panel = w().filmRecord->Panel1;

        for (const Case& c : cases) {
            SCOPED_TRACE(c.heading);
            showFrame();
            command(c.mode)->trigger();

            EXPECT_EQ(w().viewMode(), c.mode);
            EXPECT_EQ(w().filmRecord->Label9->text().toStdString(), c.heading);
            // The heading grows with its text: none of it is cut off.
            EXPECT_GE(w().filmRecord->Label9->width(), w().filmRecord->Label9->sizeHint().width());
            for (int mode = 2; mode <= 5; ++mode) {
                const auto& selector = w().names->selectors[static_cast<size_t>(mode - 2)];
                const bool own = mode == c.mode;
                EXPECT_EQ(selector.label->isVisibleTo(panel), own) << mode;
                EXPECT_EQ(selector.comboBox->isVisibleTo(panel), own) << mode;
                EXPECT_EQ(selector.edit->isVisibleTo(panel), own) << mode;
            }
            const auto& selector = w().names->selectors[static_cast<size_t>(c.mode - 2)];
            EXPECT_EQ(selector.label->text().toStdString(), c.caption);
            EXPECT_TRUE(frameHidden());
            EXPECT_EQ(panel->isVisible(), panelShown);
            EXPECT_TRUE(w().catalogue->Table2.filtered());
            EXPECT_EQ(w().catalogue->Table2.filter(), filter);
            EXPECT_EQ(listedTitles(), films);

            if (panelShown) {
                // Which of the two lies on top where they overlap; the drop-down's button strip
                // at its right end is always uncovered.
                const QRect box = selector.comboBox->geometry();
                QWidget* onTop = panel->childAt(box.center());
                EXPECT_EQ(onTop, c.dropDownOnTop ? static_cast<QWidget*>(selector.comboBox)
                                                 : static_cast<QWidget*>(selector.edit));
                EXPECT_EQ(panel->childAt(QPoint(box.right() - 4, box.center().y())),
                          selector.comboBox);
            }
        }
        window.reset();
    }
}

// A name chosen leaves the films holding exactly that name, in stored order: the actor in any
// of the six fields; the name compared whole, apostrophes and asterisks included, case and
// accents counting.
TEST_F(NameConsultation, ChosenNameListsExactlyItsFilmsInStoredOrder) {
    // Films whose actors a wildcard or a prefix match would confuse.
    appendFilm({{"TITULO", "Estrela de Asterisco"}, {"ATOR2", "Ator*"}, {"DIRETOR", "Diretor*"}});
    appendFilm({{"TITULO", "Estrela Comum"}, {"ATOR6", "Ator"}});
    appendFilm({{"TITULO", "Estrela Coadjuvante"}, {"ATOR1", "Ator Coadjuvante"}});
    for (const char* name : {"Ator*", "Ator", "fernanda montenegro", "Ator Coadjuvante"})
        appendName("Atores.DBF", name);
    appendName("Diretor.DBF", "Diretor*");
    appendName("Diretor.DBF", "");  // a blank entry in the list
    start();

    struct Case {
        int mode;
        const char* name;
        Titles films;
    };
    const Case cases[] = {
        {2, "Fernanda Montenegro", {"Central do Brasil", "O Auto da Compadecida"}},
        {2, "Matheus Nachtergaele", {"Central do Brasil", "O Auto da Compadecida"}},
        {2, "Alice Braga", {"Cidade de Deus"}},  // the sixth actor field
        {2, "Maureen O'Hara", {"Depois do Vendaval"}},
        {2, "Donald O'Connor", {"Cantando na Chuva"}},
        {2, "Ator*", {"Estrela de Asterisco"}},
        {2, "Ator", {"Estrela Comum"}},
        {2, "fernanda montenegro", {}},
        {3, "Alfred Hitchcock", {"Psicose", "Janela Indiscreta", "Um Corpo que Cai"}},
        {3, "Diretor*", {"Estrela de Asterisco"}},
        // A blank entry is a name like any other: the films without a director.
        {3, "", {"Estrela Comum", "Estrela Coadjuvante"}},
        {4, "Western", {"Rastros de Ódio", "Três Homens em Conflito"}},
        {4, "Séries", {"Anos Dourados", "O Bem-Amado"}},
        {5, "Rede Globo", {"Anos Dourados", "O Bem-Amado"}},
        {5, "Produção Independente", {"À Meia-Noite Levarei Sua Alma"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        consult(c.mode, c.name);
        EXPECT_EQ(listedTitles(), c.films);
        // Nothing was chosen in the title list: the first match is current, and its title went
        // to the title media.
        const std::string first = c.films.empty() ? "" : c.films.front();
        EXPECT_EQ(current("TITULO"), first);
        EXPECT_EQ(utf8(w().titleMedia->currentTitle()), first);
    }
    // "Completas" brings every film back.
    w().menu.Completas1->trigger();
    EXPECT_EQ(listedTitles().size(), 55u);
}

// A name that no film holds empties the title list; the poster goes and the music stops.
TEST_F(NameConsultation, NameNoFilmHoldsEmptiesTheListHidesThePosterAndStopsTheMusic) {
    appendName("Atores.DBF", "Ninguem Nenhum");
    start();
    pressTitle("Central do Brasil");
    ASSERT_TRUE(w().filmRecord->Image2->isVisible());
    ASSERT_TRUE(w().MediaPlayer1->isPlaying());
    ASSERT_EQ(w().MediaPlayer1->fileName(), dir() + "/Central do Brasil.wma");

    consult(2, "Ninguem Nenhum");

    EXPECT_TRUE(listedTitles().empty());
    EXPECT_EQ(w().catalogue->Table2.rowCount(), 0);
    EXPECT_FALSE(w().filmRecord->Image2->isVisible());
    EXPECT_FALSE(w().MediaPlayer1->isPlaying());
    EXPECT_EQ(w().filmRecord->Label95->text().toStdString(), kNoTrailer);
    EXPECT_EQ(w().filmRecord->DBEdit4->text(), QString());
    EXPECT_TRUE(w().filmRecord->Panel1->isVisible());

    // A click in the empty list still runs the selection, on no film.
    w().titleMedia->consultationMedia("Casablanca");
    ASSERT_TRUE(w().filmRecord->Image2->isVisible());
    QTest::mouseClick(w().DBLookupListBox1->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(w().titleMedia->currentTitle(), "");
    EXPECT_FALSE(w().filmRecord->Image2->isVisible());
}

// The film last chosen in the title list stays current when it is among the matches; when it
// is not, the first match is.
TEST_F(NameConsultation, LastChosenFilmStaysCurrentWhenItMatches) {
    struct Case {
        const char* chosen;
        const char* actor;
        const char* current;
        int row;
    };
    const Case cases[] = {
        {"O Auto da Compadecida", "Fernanda Montenegro", "O Auto da Compadecida", 1},
        {"Casablanca", "Fernanda Montenegro", "Central do Brasil", 0},
        {"Guerra nas Estrelas", "Harrison Ford", "Guerra nas Estrelas", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        start();
        pressTitle(c.chosen);
        consult(2, c.actor);
        EXPECT_EQ(w().catalogue->Table2.currentRow(), c.row);
        EXPECT_EQ(current("TITULO"), c.current);
        EXPECT_EQ(w().filmRecord->DBEdit4->text().toStdString(), c.current);
        EXPECT_EQ(utf8(w().titleMedia->currentTitle()), c.current);
        EXPECT_TRUE(w().filmRecord->Image2->isVisible()) << "its poster shows";
        window.reset();
    }
}

// The soundtrack switch of a consultation: the match's soundtrack replaces the music, and a
// match without one leaves the music stopped.
TEST_F(NameConsultation, MatchSoundtrackPlaysAndNoSoundtrackStopsTheMusic) {
    start();
    pressTitle("Central do Brasil");
    consult(2, "Humphrey Bogart");
    EXPECT_EQ(w().MediaPlayer1->fileName(), dir() + "/Casablanca.wma");
    EXPECT_TRUE(w().MediaPlayer1->isPlaying());
    EXPECT_EQ(w().filmRecord->Label95->text().toStdString(), kNoTrailer);

    consult(4, "Documentário");  // neither film has a soundtrack
    EXPECT_EQ(w().MediaPlayer1->fileName(), dir() + "/Casablanca.wma");
    EXPECT_FALSE(w().MediaPlayer1->isPlaying());
    EXPECT_EQ(listedTitles(), (Titles{"Ônibus 174", "Nanook, o Esquimó"}));
}

// A trailer closes the music player; a consultation after it raises no error, and the match's
// soundtrack plays if it has one.
TEST_F(NameConsultation, ConsultationAfterATrailerClosedTheMusicPlayer) {
    struct Case {
        const char* actor;
        const char* current;
        bool soundtrack;
    };
    for (const Case& c : {Case{"Harrison Ford", "Guerra nas Estrelas", true},
                          Case{"Rutger Hauer", "Blade Runner, o Caçador de Andróides", false}}) {
        SCOPED_TRACE(c.actor);
        start();
        pressTitle("Guerra nas Estrelas");
        QTest::mouseClick(w().filmRecord->Image3, Qt::LeftButton);
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
        ASSERT_FALSE(w().MediaPlayer1->isOpen());
        ASSERT_TRUE(w().MediaPlayer2->isOpen());

        consult(2, c.actor);

        EXPECT_EQ(current("TITULO"), c.current);
        EXPECT_EQ(w().MediaPlayer1->isOpen(), c.soundtrack);
        EXPECT_EQ(w().MediaPlayer1->isPlaying(), c.soundtrack);
        if (c.soundtrack) {
            EXPECT_EQ(w().MediaPlayer1->fileName(), dir() + "/Guerra nas Estrelas.wma");
        }
        window.reset();
    }
}

// The whole road through the real controls: the menu command, the drop-down opened with
// Alt+Down, the name typed into the open list and picked with Enter.
TEST_F(NameConsultation, NamePickedInTheRealDropDownNarrowsTheTitleList) {
    start();
    pressTitle("Casablanca");
    command(2)->trigger();
    catalogue::DBLookupComboBox* box = w().names->selectors[0].comboBox;
    catalogue::DBEdit* edit = w().names->selectors[0].edit;
    ASSERT_TRUE(box->isVisible());

    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(box->isDroppedDown());
    ASSERT_NE(box->popup(), nullptr);
    type(box->popup(), QStringLiteral("Fernanda M"));
    QTest::keyClick(box->popup(), Qt::Key_Return);

    EXPECT_FALSE(box->isDroppedDown());
    EXPECT_EQ(box->boxText(), "Fernanda Montenegro");
    EXPECT_EQ(edit->text().toStdString(), "Fernanda Montenegro");
    EXPECT_EQ(listedTitles(), (Titles{"Central do Brasil", "O Auto da Compadecida"}));
    EXPECT_EQ(current("TITULO"), "Central do Brasil");
    EXPECT_EQ(w().filmRecord->DBEdit4->text().toStdString(), "Central do Brasil");
    EXPECT_EQ(w().MediaPlayer1->fileName(), dir() + "/Central do Brasil.wma");
    EXPECT_TRUE(w().MediaPlayer1->isPlaying());

    // Up in the closed box steps to the neighbouring actor and consults again.
    const std::string before = w().catalogue->Query1.fieldText("NOME");
    QTest::keyClick(box, Qt::Key_Up);
    const std::string neighbour = w().catalogue->Query1.fieldText("NOME");
    EXPECT_NE(neighbour, before);
    EXPECT_EQ(box->boxText(), neighbour);
    EXPECT_EQ(w().names->chosenName(), neighbour);
    for (const std::string& title : listedTitles()) {
        SCOPED_TRACE(title);
        EXPECT_NE(title, "O Auto da Compadecida");
    }

    // Typing into the selector's edit changes nothing and shows no message.
    const QString shown = edit->text();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, "xyz");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), shown);
    EXPECT_EQ(w().catalogue->Query1.state(), catalogue::RecordView::State::Browsing);
}

}  // namespace
