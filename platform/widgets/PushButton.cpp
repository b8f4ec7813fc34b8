#include "platform/widgets/PushButton.h"

#include <QMouseEvent>

namespace widgets {

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void PushButton::mousePressEvent(QMouseEvent* event) {
    // The application gives the focus on a press before the press arrives here; the window's
    // own focus widget tells whether that succeeded, also when the window is not yet active.
    if ((focusPolicy() & Qt::ClickFocus) && window()->focusWidget() != this) {
        event->ignore();
        return;
    }
    QPushButton::mousePressEvent(event);
}

}  // namespace widgets
