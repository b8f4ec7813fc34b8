/*
 * Draws one list row from four stored colours. fromPalette fills those colours from a widget,
 * rowHeight derives the height from the font, and paintRow paints background, text and optional
 * outline, keeping no state between rows.
 */
#include "catalogue/controls/LookupRows.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace catalogue {

LookupRows LookupRows::fromPalette(const QWidget& widget) {
    const QPalette& p = widget.palette();
    // The order must match the struct's member order, since the values are assigned by position.
    return {p.color(QPalette::Base), p.color(QPalette::Text), p.color(QPalette::Highlight),
            p.color(QPalette::HighlightedText)};
}

void LookupRows::setColours(QWidget& widget, const QColor& background, const QColor& text,
                            std::initializer_list<QPalette::ColorRole> backgroundRoles,
                            std::initializer_list<QPalette::ColorRole> textRoles) {
    // Works on a copy, so unlisted roles keep their colours and the widget gets a single palette
    // change.
    QPalette p = widget.palette();
    for (auto role : backgroundRoles) p.setColor(role, background);
    for (auto role : textRoles) p.setColor(role, text);
    widget.setPalette(p);
}

// At least 1, so the height can serve as a divisor.
int LookupRows::rowHeight(const QFont& font) { return qMax(1, QFontMetrics(font).height()); }

void LookupRows::paintRow(QPainter& painter, const QRect& rect, const QString& rowText, bool marked,
                          bool outline) const {
    painter.fillRect(rect, marked ? selectionBackground : background);
    painter.setPen(marked ? selectionText : text);
    painter.drawText(rect.adjusted(2, 0, -2, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, rowText);
    if (outline) {
        // The old toolkit's focus rectangle: a dotted line in the text's colour, whatever the
        // style would draw (some draw none after a mouse click).
        painter.save();
        painter.setPen(QPen(marked ? selectionText : text, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen covers one pixel more than the rectangle's size each way: a 100 by 16
        // row is outlined as 99 by 15 to stay inside itself.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

}  // namespace catalogue
