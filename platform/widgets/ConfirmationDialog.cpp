#include "platform/widgets/ConfirmationDialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace widgets {
namespace {

// Qt's message box, placed at the centre of the screen rather than over a parent, and telling
// a close by the close box apart from the answer Esc gives.
class CentredQuestion : public QMessageBox {
public:
    CentredQuestion(const QString& question, const QString& caption)
        : QMessageBox(QMessageBox::Question, caption, question) {
        setWindowModality(Qt::ApplicationModal);
        // Both buttons share one role so that every desktop's button layout keeps them in the
        // order given; the answer comes from which one was pressed.
        yes = addButton(QStringLiteral("&Sim"), QMessageBox::ActionRole);
        no = addButton(QStringLiteral("&Não"), QMessageBox::ActionRole);
        setDefaultButton(yes);
        setEscapeButton(no);
    }

    QPushButton* yes;
    QPushButton* no;
    bool closedByCloseBox = false;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->geometry().center());
            move(frame.topLeft());
        }
    }
    void closeEvent(QCloseEvent* event) override {
        // A close that no button caused: the close box (or the window manager).
        if (!clickedButton()) closedByCloseBox = true;
        QMessageBox::closeEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Esc is the "&Não" button, not a close.
        if (event->key() == Qt::Key_Escape) {
            no->click();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

}  // namespace

Answer askConfirmation(const QString& question, const QString& caption) {
    CentredQuestion box(question, caption);
    box.exec();
    if (box.closedByCloseBox) return Answer::None;
    if (box.clickedButton() == box.yes) return Answer::Yes;
    if (box.clickedButton() == box.no) return Answer::No;
    return Answer::None;
}

}  // namespace widgets
