/*
 * Keeps one image and scales it to the widget's rectangle at each paint, reporting left clicks as
 * a signal.
 */
#include "platform/widgets/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace widgets {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

QSize PictureBox::pixelSize() const {
    const qreal ratio = devicePixelRatio();
    // Rounding up keeps the picture from falling short: 101 wide at ratio 1.5 gives 152, not 151.
    return QSize(qCeil(width() * ratio), qCeil(height() * ratio));
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (m_picture.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_picture);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    // Emitted on the press, without waiting for the release.
    if (event->button() == Qt::LeftButton) emit clicked();
}

}  // namespace widgets
