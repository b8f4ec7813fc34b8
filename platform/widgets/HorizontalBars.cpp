/*
 * Draws a column of bars scaled to the largest finite value. The setters store their data and ask
 * for a repaint; painting then takes each rectangle from barRect, so what callers measure is what
 * is drawn.
 */
#include "platform/widgets/HorizontalBars.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace widgets {

HorizontalBars::HorizontalBars(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HorizontalBars::setRowGeometry(RowGeometry geometry) {
    m_geometry = geometry;
    update();
}

void HorizontalBars::setValues(std::vector<double> values) {
    m_values = std::move(values);
    update();
}

QRect HorizontalBars::barRect(int row) const {
    if (row < 0 || size_t(row) >= m_values.size()) return {};
    const double value = m_values[size_t(row)];
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(value > 0) || !std::isfinite(value) || width() <= 0) return {};
    // Starting from this row's own positive value keeps the divisor above zero.
    double largest = value;
    for (double other : m_values)
        if (std::isfinite(other)) largest = std::max(largest, other);
    // In a width of 200, values 50 and 100 give 100 and 200 pixels; 0.1 beside 100 rounds to 0 and
    // is raised to 1.
    const int length = std::clamp(int(std::lround(width() * (value / largest))), 1, width());
    return {0, m_geometry.firstTop + row * m_geometry.pitch, length, m_geometry.barHeight};
}

void HorizontalBars::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor colour = palette().color(QPalette::WindowText);
    for (int row = 0; row < int(m_values.size()); ++row) {
        const QRect bar = barRect(row);
        if (!bar.isEmpty()) painter.fillRect(bar, colour);
    }
}

}  // namespace widgets
