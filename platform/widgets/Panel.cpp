/*
 * Paints bevels as one-pixel light and dark lines. Panel fills its background and nests up to two
 * bevels from the edge inwards, while BevelFrame draws only its outline and lets the mouse through
 * to what it encloses.
 */
#include "platform/widgets/Panel.h"

#include <QPainter>

namespace widgets {
namespace {

void drawBevel(QPainter& painter, QRect rect, Panel::Bevel bevel) {
    if (bevel == Panel::Bevel::None) return;
    const QColor light = Qt::white;
    const QColor dark(0x80, 0x80, 0x80);
    const QColor topLeft = bevel == Panel::Bevel::Raised ? light : dark;
    const QColor bottomRight = bevel == Panel::Bevel::Raised ? dark : light;
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    // Drawn second, these lines own the top-right and bottom-left corners that both pairs share.
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

}  // namespace

Panel::Panel(QWidget* parent, Bevel outer, Bevel inner)
    : QWidget(parent), m_outer(outer), m_inner(inner) {
    setAutoFillBackground(true);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect rect = this->rect();
    drawBevel(painter, rect, m_outer);
    // The inner bevel moves in only when an outer one has taken the edge pixels.
    if (m_outer != Bevel::None) rect.adjust(1, 1, -1, -1);
    drawBevel(painter, rect, m_inner);
}

BevelFrame::BevelFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BevelFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // drawRect covers one pixel more than the width it is given, so both boxes, offset by one
    // pixel, still end inside the widget.
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(outer.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    painter.drawRect(outer.adjusted(1, 1, 0, 0));
}

}  // namespace widgets
