/*
 * Turns one row of a layout table into a live widget's object name, rectangle, font and palette,
 * in a single pass that keeps no state of its own.
 */
#include "platform/widgets/ControlSpec.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace widgets {

void applySpec(QWidget& widget, const ControlSpec& spec) {
    widget.setObjectName(QString::fromLatin1(spec.name));
    widget.setGeometry(spec.place);

    QFont font(spec.font.family);
    font.setPixelSize(spec.font.pixelSize);
    font.setBold(spec.font.bold);
    font.setItalic(spec.font.italic);
    widget.setFont(font);

    // Starting from the widget's present palette leaves the roles alone for which the row gives no
    // valid colour.
    QPalette palette = widget.palette();
    if (spec.text.isValid()) {
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, spec.text);
    }
    if (spec.background.isValid()) {
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(role, spec.background);
        // Without auto-fill a plain child widget leaves its Window colour unpainted.
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(palette);
}

}  // namespace widgets
