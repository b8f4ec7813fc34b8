#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include <initializer_list>

class QPainter;
class QWidget;

namespace catalogue {

// How the title list and the drop-down's list draw one row: the text on the list's colours,
// or on the system's selection colours for a marked row, and a dotted focus outline.
struct LookupRows {
    QColor background;
    QColor text;
    QColor selectionBackground;
    QColor selectionText;

    // The widget's palette (base, text, highlight, highlighted text).
    static LookupRows fromPalette(const QWidget& widget);
    // Sets a lookup control's row colours: `background` for the palette's base and `text` for
    // its text, and each for the other roles the control's frame draws with.
    static void setColours(QWidget& widget, const QColor& background, const QColor& text,
                           std::initializer_list<QPalette::ColorRole> backgroundRoles,
                           std::initializer_list<QPalette::ColorRole> textRoles);
    static int rowHeight(const QFont& font);

    void paintRow(QPainter& painter, const QRect& rect, const QString& text, bool marked,
                  bool outline) const;
};

}  // namespace catalogue
