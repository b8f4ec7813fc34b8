/*
 * Focuses the control for non-spontaneous presses only, then reports whether its window's focus
 * widget is it.
 */
#include "catalogue/controls/PressFocus.h"

#include <QMouseEvent>
#include <QWidget>

namespace catalogue {

bool pressTakesFocus(QWidget& control, const QMouseEvent& press) {
    if (!press.spontaneous()) control.setFocus(Qt::MouseFocusReason);
    return control.window()->focusWidget() == &control;
}

}  // namespace catalogue
