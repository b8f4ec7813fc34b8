// Film entry and removal through the real window on a copy of the sample catalogue: the
// "Novos" panel, "Novo Filme", "Sim", "Cancelar" with its confirmation, the pick-lists and
// the Enter chain, with the film table read back by python3-dbfread.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "../catalogue/controls/InputHelpers.h"
#include "../consultation/ConsultationWindow.h"
#include "PeerReader.h"
#include "catalogue/Catalogue.h"
#include "catalogue/controls/DBEdit.h"
#include "catalogue/controls/DBLookupComboBox.h"
#include "catalogue/controls/DBLookupListBox.h"
#include "catalogue/controls/LookupPopup.h"
#include "consultation/FilmRecordPanel.h"
#include "consultation/NameConsultation.h"
#include "maintenance/FilmEntryPanel.h"
#include "mainwindow/FilmotecaApplication.h"
#include "media/TitleMedia.h"
#include "platform/dbase/Table.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/PictureBox.h"
#include "platform/widgets/PushButton.h"

namespace {

using catalogue::DBEdit;
using catalogue::DBLookupComboBox;
using catalogue::RecordView;
using mainwindow::FilmotecaApplication;

class FilmEntry : public fixture::ConsultationWindow {
protected:
    maintenance::FilmEntryPanel& entry() { return *w().entry; }

    // Starts the window and opens the entry panel; the confirmation answers yes unless a test
    // lets the real dialog ask.
    void startEntry() {
        start();
        entry().setConfirm([] { return true; });
        w().menu.Novos1->trigger();
        ASSERT_TRUE(entry().Panel7->isVisible());
    }

    DBEdit* editOf(const char* field) {
        for (DBEdit* edit : entry().edits)
            if (edit->link().field() == field) return edit;
        ADD_FAILURE() << "no entry edit for " << field;
        return nullptr;
    }
    DBLookupComboBox* pickList(const char* name) {
        auto* box = entry().Panel7->findChild<DBLookupComboBox*>(QLatin1String(name));
        EXPECT_NE(box, nullptr) << name;
        return box;
    }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    static void type(QWidget* widget, const QString& text) { fixture::typeText(widget, text); }
    // Clicks into the edit and types the text at its end.
    void typeInto(const char* field, const QString& text) {
        DBEdit* edit = editOf(field);
        click(edit);
        ASSERT_TRUE(edit->hasFocus()) << field;
        QTest::keyClick(edit, Qt::Key_End);
        type(edit, text);
    }
    // Opens the drop-down with Alt+Down, types the start of a name and picks it with Enter.
    void pick(DBLookupComboBox* box, const QString& prefix) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        ASSERT_NE(box->popup(), nullptr) << box->objectName().toStdString();
        type(box->popup(), prefix);
        QTest::keyClick(box->popup(), Qt::Key_Return);
        ASSERT_FALSE(box->isDroppedDown());
    }

    std::vector<QJsonObject> peerFilms() { return fixture::peerRecords(dir() + "/Filme.DBF"); }
    std::vector<QJsonObject> peerFilmsTitled(const QString& title) {
        std::vector<QJsonObject> found;
        for (const QJsonObject& film : peerFilms())
            if (film.value("TITULO").toString() == title) found.push_back(film);
        return found;
    }
    void emptyFilmTable() { dbase::Table::emptyFile(dir() + "/Filme.DBF"); }

    RecordView::State filmState() { return w().catalogue->Table2.state(); }
};

// "Novo Filme" hands out the number after the highest of the whole table, whatever the view
// shows; "Sim" stores the film with that number in both number fields.
TEST_F(FilmEntry, NovoFilmeTakesTheNumberAfterTheHighestOfTheWholeTable) {
    struct Case {
        const char* what;
        std::function<void()> before;  // on the files, before the start
        std::function<void()> after;   // in the window, before "Novos"
        int expected;
        int films;  // in the file afterwards
    };
    const Case cases[] = {
        {"an empty film table", [this] { emptyFilmTable(); }, nullptr, 1, 1},
        {"the sample, numbered 1 to 52", nullptr, nullptr, 53, 53},
        {"a consultation by actor in force", nullptr,
         [this] {
             w().menu.Atores1->trigger();
             chooseName(w().catalogue->Query1, "NOME", "Fernanda Montenegro");
             ASSERT_EQ(listedTitles().size(), 2u);
         },
         53, 53},
        {"the last stored film is not the highest",
         [this] {
             appendFilm({{"numero", "7"}, {"fita", "7"}, {"TITULO", "Sétimo Selo"}});
         },
         nullptr, 53, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) c.before();
        start();
        entry().setConfirm([] { return true; });
        if (c.after) c.after();
        w().menu.Novos1->trigger();

        EXPECT_FALSE(entry().BitBtn9->isEnabled());
        click(entry().BitBtn7);
        EXPECT_TRUE(entry().BitBtn9->isEnabled());
        EXPECT_EQ(filmState(), RecordView::State::Inserting);
        EXPECT_EQ(entry().nextNumber(), c.expected);
        for (DBEdit* edit : entry().edits) EXPECT_TRUE(edit->text().isEmpty());
        typeInto("TITULO", QStringLiteral("Filme Novo"));
        click(entry().BitBtn9);
        EXPECT_FALSE(entry().BitBtn9->isEnabled());
        click(entry().BitBtn9);  // disabled: nothing more is stored

        const auto films = peerFilms();
        EXPECT_EQ(int(films.size()), c.films);
        const auto stored = peerFilmsTitled(QStringLiteral("Filme Novo"));
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].value("numero").toInt(), c.expected);
        EXPECT_EQ(stored[0].value("fita").toInt(), c.expected);
        int sameNumber = 0;
        for (const QJsonObject& film : films)
            sameNumber += film.value("numero").toInt() == c.expected;
        EXPECT_EQ(sameNumber, 1) << "the number was free";
        restoreSample();
    }
}

// A second "Novo Filme" stores the first new film, holding only its numbers, and starts the
// next one with the following number.
TEST_F(FilmEntry, NovoFilmeTwiceStoresTheFirstWithOnlyItsNumbers) {
    startEntry();
    click(entry().BitBtn7);
    click(entry().BitBtn7);
    EXPECT_EQ(entry().nextNumber(), 54);
    EXPECT_EQ(filmState(), RecordView::State::Inserting);
    const auto films = peerFilms();
    ASSERT_EQ(films.size(), 53u);
    EXPECT_EQ(films.back().value("numero").toInt(), 53);
    EXPECT_EQ(films.back().value("fita").toInt(), 53);
    EXPECT_EQ(films.back().value("TITULO").toString(), QString());
}

// "Cancelar" answered yes while a new film is being entered drops only the new film.
TEST_F(FilmEntry, CancelarDuringAnEntryDropsOnlyTheNewFilm) {
    start();
    pressTitle("Casablanca");
    entry().setConfirm([] { return true; });
    w().menu.Novos1->trigger();
    click(entry().BitBtn7);
    typeInto("TITULO", QStringLiteral("Nunca Guardado"));
    click(entry().BitBtn8);

    EXPECT_FALSE(entry().BitBtn9->isEnabled());
    EXPECT_EQ(filmState(), RecordView::State::Browsing);
    EXPECT_EQ(peerFilms().size(), 52u);
    EXPECT_EQ(peerFilmsTitled(QStringLiteral("Casablanca")).size(), 1u);
    EXPECT_EQ(rowOf("Nunca Guardado"), -1);
    EXPECT_EQ(listedTitles().size(), 52u);
}

// The real confirmation: its looks, and each way of answering it, on a film picked in the title
// picker (whose poster goes into the record panel's hidden poster box).
TEST_F(FilmEntry, TheConfirmationRemovesThePickedFilmOnlyOnSim) {
    struct Case {
        const char* what;
        std::function<void(QMessageBox*)> answer;
        bool removed;
    };
    const Case cases[] = {
        {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, true},
        {"Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
        {"a click on &Não", [](QMessageBox* box) { click(box->buttons().at(1)); }, false},
        {"the close box", [](QMessageBox* box) { box->close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        w().menu.Novos1->trigger();
        click(entry().BitBtn7);  // "Sim" enabled; the confirmation disables it whatever the answer
        pick(entry().DBLookupComboBox15, QStringLiteral("Casab"));
        EXPECT_EQ(current("TITULO"), "Casablanca");
        EXPECT_EQ(w().titleMedia->posterFile(), "Casablanca.jpg");
        EXPECT_FALSE(w().filmRecord->Image2->picture().isNull());
        EXPECT_EQ(peerFilms().size(), 53u) << "opening the picker stored the changed new film";

        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirmação"));
            EXPECT_EQ(box->text(), QStringLiteral("Tem Certeza que deseja Apagar este Filme ?"));
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            EXPECT_TRUE(box->isModal());
            const auto buttons = box->buttons();
            ASSERT_EQ(buttons.size(), 2);
            EXPECT_EQ(buttons[0]->text(), QStringLiteral("&Sim"));
            EXPECT_EQ(buttons[1]->text(), QStringLiteral("&Não"));
            EXPECT_LT(buttons[0]->x(), buttons[1]->x()) << "Sim, then Não";
            EXPECT_EQ(box->defaultButton(), buttons[0]);
            EXPECT_EQ(box->focusWidget(), buttons[0]);
            c.answer(box);
        });
        click(entry().BitBtn8);
        EXPECT_TRUE(asked);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        EXPECT_FALSE(entry().BitBtn9->isEnabled());
        EXPECT_EQ(peerFilmsTitled(QStringLiteral("Casablanca")).size(), c.removed ? 0u : 1u);
        EXPECT_EQ(rowOf("Casablanca") < 0, c.removed);
        EXPECT_EQ(listedTitles().size(), c.removed ? 52u : 53u);
        restoreSample();
    }
}

// Each pick puts the name picked into its film field; the countries come from a cp850 table.
// After the actor picks the actor list is on the name of the highest-numbered actor field.
TEST_F(FilmEntry, PicksFillTheirFilmFields) {
    struct Case {
        const char* pickList;
        const char* typed;
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"DBLookupComboBox14", "Méx", "ORIGEM", "México"},
        {"DBLookupComboBox5", "Walter", "DIRETOR", "Walter Salles"},
        {"DBLookupComboBox13", "VideoF", "ESTUDIO", "VideoFilmes"},
        {"DBLookupComboBox6", "Dra", "ESTILO", "Drama"},
        {"DBLookupComboBox8", "Fernanda", "ATOR2", "Fernanda Montenegro"},
        {"DBLookupComboBox7", "Selton", "ATOR1", "Selton Mello"},
    };
    startEntry();
    click(entry().BitBtn7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pickList);
        pick(pickList(c.pickList), QString::fromUtf8(c.typed));
        EXPECT_EQ(current(c.field), c.expected);
        EXPECT_EQ(editOf(c.field)->text().toStdString(), c.expected);
    }
    EXPECT_EQ(fixture::utf8(w().catalogue->Query1.fieldText("NOME")), "Fernanda Montenegro")
        << "the actor list reopened on the second actor field's name";
    EXPECT_EQ(filmState(), RecordView::State::Inserting);
    click(entry().BitBtn9);

    const auto films = peerFilms();
    ASSERT_EQ(films.size(), 53u);
    for (const Case& c : cases)
        EXPECT_EQ(films.back().value(c.field).toString(), QString::fromUtf8(c.expected)) << c.field;
}

// Enter moves through the edits in the designed order and stops on "Novo Filme", where it
// starts another film; Tab goes on over the buttons (Sim only when enabled), the drop-downs and
// the title picker to the title list.
TEST_F(FilmEntry, EnterWalksTheFieldsToNovoFilmeAndStartsAnotherFilm) {
    startEntry();
    click(entry().BitBtn7);
    click(editOf("TITULO"));
    const char* const order[] = {"TITULO1", "DURACAO", "ANO",   "DIRETOR", "ATOR1",
                                 "ATOR2",   "ATOR3",   "ATOR4", "ATOR5",   "ATOR6",
                                 "ESTUDIO", "ORIGEM",  "ESTILO"};
    type(editOf("TITULO"), QStringLiteral("Filme do Enter"));
    for (const char* field : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), editOf(field)) << field;
    }
    type(editOf("ESTILO"), QStringLiteral("Drama"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), pickList("DBLookupComboBox6"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), entry().BitBtn7);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(entry().nextNumber(), 54.0);
    const auto stored = peerFilmsTitled(QStringLiteral("Filme do Enter"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value("numero").toInt(), 53);
    EXPECT_EQ(stored[0].value("ESTILO").toString(), QStringLiteral("Drama"));

    QList<QWidget*> expected{entry().BitBtn8, entry().BitBtn9};
    for (const char* name :
         {"DBLookupComboBox5", "DBLookupComboBox7", "DBLookupComboBox8", "DBLookupComboBox9",
          "DBLookupComboBox10", "DBLookupComboBox11", "DBLookupComboBox12", "DBLookupComboBox13",
          "DBLookupComboBox14", "DBLookupComboBox15"})
        expected << pickList(name);
    expected << w().DBLookupListBox1;
    entry().BitBtn7->setFocus();
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    entry().BitBtn9->setEnabled(false);
    entry().BitBtn7->setFocus();
    QTest::keyClick(entry().BitBtn7, Qt::Key_Tab);
    QTest::keyClick(entry().BitBtn8, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), pickList("DBLookupComboBox5"))
        << "a disabled Sim is skipped";
}

// A changed new film is stored before a consultation reopens the film table and before the
// program ends; when it cannot be stored the command stops with the reason.
TEST_F(FilmEntry, AChangedFilmIsStoredBeforeTheWindowClosesTheFilmTable) {
    struct Case {
        const char* what;
        std::function<void()> command;
        std::function<bool()> wentOn;
    };
    const Case cases[] = {
        {"a consultation",
         [this] {
             // Hiding the entry panel takes the focus from the edit, which reports a refusal
             // of its own; the consultation's store is what is looked at here.
             w().menu.Atores1->trigger();
             errors.clear();
             ASSERT_TRUE(w().catalogue->Query1.locate("NOME", "Selton Mello"));
             FilmotecaApplication::runGuarded([this] { w().names->DBLookupComboBox1Click(); });
         },
         [this] {
             return w().catalogue->Table2.filtered() && !w().catalogue->Table2.filter().empty();
         }},
        {"Sair", [this] { w().menu.Sair1->trigger(); }, [this] { return !w().isVisible(); }},
        {"the close box", [this] { w().close(); }, [this] { return !w().isVisible(); }},
    };
    for (const bool convertible : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (convertible ? "" : ", with a bad running time"));
            startEntry();
            w().catalogue->Table2.setFilter("");
            click(entry().BitBtn7);
            typeInto("TITULO", QStringLiteral("Guardado Antes"));
            typeInto("DURACAO", convertible ? QStringLiteral("95") : QStringLiteral("1-2"));

            c.command();

            if (convertible) {
                EXPECT_TRUE(c.wentOn());
                const auto stored = peerFilmsTitled(QStringLiteral("Guardado Antes"));
                ASSERT_EQ(stored.size(), 1u);
                EXPECT_EQ(stored[0].value("numero").toInt(), 53);
                EXPECT_EQ(stored[0].value("DURACAO").toInt(), 95);
            } else {
                EXPECT_EQ(errors, QStringList{"'1-2' não é um valor de ponto flutuante válido"});
                errors.clear();
                EXPECT_FALSE(c.wentOn());
                EXPECT_TRUE(w().isVisible());
                EXPECT_EQ(filmState(), RecordView::State::Inserting) << "the film is still there";
                EXPECT_EQ(peerFilms().size(), 52u);
            }
            restoreSample();
        }
    }
}

// Bad input in the panel: a running time that does not convert, a title longer than its
// column, "Cancelar" on an empty view and on a film another program is editing.
TEST_F(FilmEntry, LettersInARunningTimeStopSimWithOneMessageAndTheFocusBack) {
    startEntry();
    click(entry().BitBtn7);
    typeInto("TITULO", QString(45, QLatin1Char('T')));
    typeInto("DURACAO", QStringLiteral("1-2"));
    click(entry().BitBtn9);

    EXPECT_EQ(errors, QStringList{"'1-2' não é um valor de ponto flutuante válido"});
    errors.clear();
    EXPECT_EQ(QApplication::focusWidget(), editOf("DURACAO"));
    EXPECT_EQ(editOf("DURACAO")->selectedText(), QStringLiteral("1-2"));
    EXPECT_EQ(filmState(), RecordView::State::Inserting);
    EXPECT_TRUE(entry().BitBtn9->isEnabled()) << "the film can be confirmed once corrected";
    EXPECT_EQ(peerFilms().size(), 52u);

    // The same refusal when "Sim" is reached without leaving the edit.
    FilmotecaApplication::runGuarded([this] { entry().BitBtn9Click(); });
    EXPECT_EQ(errors.size(), 1);
    errors.clear();
    EXPECT_TRUE(entry().BitBtn9->isEnabled());

    QTest::keyClick(editOf("DURACAO"), Qt::Key_A, Qt::ControlModifier);
    type(editOf("DURACAO"), QStringLiteral("120"));
    click(entry().BitBtn9);
    const auto films = peerFilms();
    ASSERT_EQ(films.size(), 53u);
    EXPECT_EQ(films.back().value("DURACAO").toInt(), 120);
    EXPECT_EQ(films.back().value("TITULO").toString(), QString(40, QLatin1Char('T')))
        << "cut to the column without a message";
}

TEST_F(FilmEntry, CancelarOnAnEmptyViewDoesNothing) {
    emptyFilmTable();
    startEntry();
    click(entry().BitBtn8);
    EXPECT_EQ(filmState(), RecordView::State::Browsing);
    EXPECT_TRUE(peerFilms().empty());
}

TEST_F(FilmEntry, CancelarOnAFilmEditedElsewhereNamesTheTableAndKeepsTheFilm) {
    const int casablanca = 20;  // its record number in the sample
    fixture::OtherLockHolder other(dir() + "/Filme.DBF",
                                   fixture::OtherLockHolder::recordLock(casablanca));
    ASSERT_TRUE(other.holding());
    startEntry();
    pick(entry().DBLookupComboBox15, QStringLiteral("Casab"));
    ASSERT_EQ(current("TITULO"), "Casablanca");
    click(entry().BitBtn8);

    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Filme"))) << errors[0].toStdString();
    errors.clear();
    EXPECT_EQ(peerFilmsTitled(QStringLiteral("Casablanca")).size(), 1u);
    EXPECT_EQ(filmState(), RecordView::State::Browsing);
}

// The title edit, once left, shows the poster of the title typed.
TEST_F(FilmEntry, LeavingTheTitleEditShowsThePosterOfItsTitle) {
    startEntry();
    click(entry().BitBtn7);
    typeInto("TITULO", QStringLiteral("Vidas Secas"));
    click(editOf("TITULO1"));
    EXPECT_EQ(w().titleMedia->posterFile(), "Vidas Secas.jpg");
    EXPECT_FALSE(w().filmRecord->Image2->picture().isNull());
}

}  // namespace
