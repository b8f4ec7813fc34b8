#include "mainwindow/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace mainwindow {

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
    return message;
}

void showErrorBox(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    errorBoxText(message), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace mainwindow
