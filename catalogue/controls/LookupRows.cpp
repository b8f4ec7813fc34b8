#include "catalogue/controls/LookupRows.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace catalogue {

LookupRows LookupRows::fromPalette(const QWidget& widget) {
    const QPalette& p = widget.palette();
    return {p.color(QPalette::Base), p.color(QPalette::Text), p.color(QPalette::Highlight),
            p.color(QPalette::HighlightedText)};
}

int LookupRows::rowHeight(const QFont& font) { return qMax(1, QFontMetrics(font).height()); }

void LookupRows::paintRow(QPainter& painter, const QWidget& widget, const QRect& rect,
                          const QString& rowText, bool marked, bool outline) const {
    painter.fillRect(rect, marked ? selectionBackground : background);
    painter.setPen(marked ? selectionText : text);
    painter.drawText(rect.adjusted(2, 0, -2, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, rowText);
    if (outline) {
        QStyleOptionFocusRect option;
        option.initFrom(&widget);
        option.rect = rect;
        option.backgroundColor = marked ? selectionBackground : background;
        widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &widget);
    }
}

}  // namespace catalogue
