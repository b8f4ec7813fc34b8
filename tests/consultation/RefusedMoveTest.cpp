// A running time that is not a number, left by a press on the title list or on a drop-down:
// the conversion's message is raised once, nothing moves, nothing is stored, and the focus is
// back in the edit with the text selected.
#include <QApplication>
#include <QTest>

#include <functional>

#include "ConsultationWindow.h"
#include "catalogue/Catalogue.h"
#include "catalogue/controls/DBEdit.h"
#include "catalogue/controls/DBLookupComboBox.h"
#include "catalogue/controls/DBLookupListBox.h"
#include "consultation/FilmRecordPanel.h"
#include "consultation/NameConsultation.h"
#include "mainwindow/FilmotecaApplication.h"

namespace {

using mainwindow::FilmotecaApplication;

const char* const kRefusal = "'1-2' não é um valor de ponto flutuante válido";

class RefusedMove : public fixture::ConsultationWindow {
protected:
    catalogue::DBEdit* runningTime() {
        for (auto* edit : w().filmRecord->edits)
            if (edit->link().field() == "DURACAO") return edit;
        ADD_FAILURE() << "no running time edit";
        return nullptr;
    }

    // The error box as it leaves the window on X11: the box has closed, but the window manager
    // has not made the main window active again when the press that raised it goes on. A
    // stand-in window holds the activation meanwhile.
    void boxesLeaveTheWindowInactive() {
        FilmotecaApplication::setErrorSink([this](const QString& message) {
            errors << message;
            m_boxStandIn.show();
            m_boxStandIn.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&m_boxStandIn));
        });
    }
    // The window manager's late activation of the main window.
    void activateWindowAgain() {
        m_boxStandIn.hide();
        w().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

private:
    QWidget m_boxStandIn;
};

TEST_F(RefusedMove, ALeftEditThatCannotBeConvertedRaisesItsMessageOnce) {
    struct Case {
        const char* what;
        bool consultByActor;
        std::function<void()> press;
        std::function<bool()> wentThrough;
    };
    const Case presses[] = {
        {"another title pressed and released", false, [this] { pressTitle("Vidas Secas"); },
         [this] { return current("TITULO") == "Vidas Secas"; }},
        {"the actor selector's drop-down pressed", true,
         [this] { QTest::mouseClick(w().names->selectors[0].comboBox, Qt::LeftButton); },
         [this] {
             const bool open = w().names->selectors[0].comboBox->isDroppedDown();
             w().names->selectors[0].comboBox->closeUp();
             return open;
         }},
    };
    for (const bool inactiveAfterTheBox : {false, true}) {
        for (const Case& c : presses) {
            SCOPED_TRACE(std::string(c.what) +
                         (inactiveAfterTheBox ? ", window inactive after the box" : ""));
            start();
            if (inactiveAfterTheBox) boxesLeaveTheWindowInactive();
            if (c.consultByActor) w().menu.Atores1->trigger();
            pressTitle("Cidade de Deus");
            const int film = w().catalogue->Table2.currentRow();
            const std::string before = stored(film, "DURACAO");
            catalogue::DBEdit* edit = runningTime();
            QTest::mouseClick(edit, Qt::LeftButton);
            ASSERT_TRUE(edit->hasFocus());
            edit->selectAll();
            QTest::keyClicks(edit, "1-2");

            c.press();
            if (inactiveAfterTheBox) activateWindowAgain();

            EXPECT_EQ(errors, QStringList{QString::fromUtf8(kRefusal)});
            EXPECT_FALSE(c.wentThrough());
            EXPECT_EQ(QApplication::focusWidget(), edit);
            EXPECT_EQ(edit->selectedText(), QStringLiteral("1-2"));
            EXPECT_EQ(w().catalogue->Table2.currentRow(), film) << "no move";
            EXPECT_EQ(current("TITULO"), "Cidade de Deus");
            EXPECT_EQ(stored(film, "DURACAO"), before) << "nothing stored";
            errors.clear();

            // The text set right, the same press goes through.
            edit->selectAll();
            QTest::keyClicks(edit, "125");
            c.press();
            EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(c.wentThrough());
            if (w().catalogue->Table2.state() == catalogue::RecordView::State::Editing)
                w().catalogue->Table2.post();  // the drop-down moved its own query only
            EXPECT_EQ(stored(film, "DURACAO"), "125");
            FilmotecaApplication::setErrorSink([this](const QString& m) { errors << m; });
            restoreSample();
        }
    }
}

}  // namespace
