/*
 * Paints a button's bevel through the current style and then its caption by hand, so the enabled
 * state alone picks the caption's colours.
 */
#include "mainwindow/StatusBanner.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/widgets/Colours.h"

namespace mainwindow {

StatusBanner::StatusBanner(QWidget* parent) : QPushButton(parent) { setFocusPolicy(Qt::NoFocus); }

void StatusBanner::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect textRect = rect();
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (isEnabled()) {
        painter.setPen(widgets::colours::kMaroon);
        painter.drawText(textRect, flags, text());
    } else {
        painter.setPen(Qt::white);
        // The white copy goes first, one pixel right and down, so the grey one covers it and
        // leaves just a light edge.
        painter.drawText(textRect.translated(1, 1), flags, text());
        painter.setPen(widgets::colours::kGray);
        painter.drawText(textRect, flags, text());
    }
}

}  // namespace mainwindow
