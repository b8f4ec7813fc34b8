/*
 * Shows an error in a modal box after completing its punctuation; the empty message is tested
 * first because back() needs a character.
 */
#include "mainwindow/ErrorBox.h"

#include <QMessageBox>

namespace mainwindow {

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
    return message;
}

void showErrorBox(QWidget* parent, const QString& caption, const QString& message) {
    QMessageBox box(QMessageBox::Critical, caption, errorBoxText(message), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace mainwindow
