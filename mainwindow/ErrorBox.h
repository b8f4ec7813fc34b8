#pragma once

#include <QString>

class QWidget;

namespace mainwindow {

// The text an error box shows: the message with a "." appended when the message is not empty
// and its last character sorts after "." (letters, digits, "?" get the period; ".", a blank,
// ")" or "!" do not).
QString errorBoxText(const QString& message);

// Shows the modal error box: the message (period rule above), `caption` (the application
// title) as its caption, the stop icon and a single OK button. Returns when the user closes it.
void showErrorBox(QWidget* parent, const QString& caption, const QString& message);

}  // namespace mainwindow
