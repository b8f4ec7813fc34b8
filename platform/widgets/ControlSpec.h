#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QWidget;

namespace widgets {

// A font as the window's design states it: a family, a size in pixels and a style.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    int pixelSize = 11;
    bool bold = true;
    bool italic = false;
};

// One row of a panel's layout table: where a control sits and how it looks.
// An invalid colour leaves the control's inherited colour.
struct ControlSpec {
    const char* name;  // the designed component name, also the widget's objectName
    QRect place;       // left, top, width x height in the parent's coordinates
    FontSpec font{};
    QColor text{};
    QColor background{};
};

// Places `widget` and gives it the row's name, font and colours.
void applySpec(QWidget& widget, const ControlSpec& spec);

}  // namespace widgets
