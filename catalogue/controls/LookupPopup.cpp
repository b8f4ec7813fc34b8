/*
 * Drops a list of a view's rows beside its owner and lets the user pick one by key or mouse.
 * popUp() sets the size, place and first highlight; afterwards m_top is the first row in sight and
 * m_highlight the marked one, or -1. Rows are read from the view as they are painted, and the view
 * itself is not moved. The list ends by hiding, with either picked() or dismissed() emitted. The
 * search text belongs to the caller and is shared by reference.
 */
#include "catalogue/controls/LookupPopup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "catalogue/RecordView.h"
#include "catalogue/controls/ControlText.h"
#include "catalogue/controls/IncrementalSearch.h"

namespace catalogue {

namespace {
constexpr int frameWidth = 1;
}

LookupPopup::LookupPopup(QWidget& owner, IncrementalSearch& search)
    : QWidget(&owner, Qt::Popup),
      m_owner(owner),
      m_search(search),
      m_scrollBar(new QScrollBar(Qt::Vertical, this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMouseReplay);  // a press outside closes, and does nothing else
    // The keys must keep coming to the list while the bar is used.
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    // scrollTo() also sets the bar's value and so may come back here, but with the same m_top,
    // which ends the round.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        m_top = value;
        update();
    });
}

// A closed view counts as empty, so highlighting does nothing and no row is painted.
int LookupPopup::rowCount() const { return m_view && m_view->isOpen() ? m_view->rowCount() : 0; }

void LookupPopup::popUp(const RecordView& view, std::string field, int rows, int row,
                        bool fromPress) {
    m_view = &view;
    m_field = std::move(field);
    m_rows = std::max(1, rows);
    // When a mouse press opened the list, its release is still to come and must not close the list
    // again.
    m_awaitingOpeningRelease = fromPress;
    m_picking = false;
    setFont(m_owner.font());
    setPalette(m_owner.palette());

    const int height = LookupRows::rowHeight(font());
    const int total = rowCount();
    const bool scrolls = total > m_rows;
    // The height follows the rows asked for, even when the view has fewer: 7 rows of 16 pixels
    // give 7 * 16 + 2 = 114.
    const QSize size(m_owner.width(), m_rows * height + 2 * frameWidth);
    m_scrollBar->setVisible(scrolls);
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(size.width() - frameWidth - barWidth, frameWidth, barWidth,
                             m_rows * height);
    // The bar's value is the first row in sight, so 20 records in 7 rows give a range of 0 to 13.
    m_scrollBar->setRange(0, std::max(0, total - m_rows));
    m_scrollBar->setPageStep(m_rows);

    // Under the box; above it when the list would pass the bottom of the screen.
    QPoint place = m_owner.mapToGlobal(QPoint(0, m_owner.height()));
    const QScreen* screen = m_owner.screen();
    // QRect::bottom() is the last pixel inside the rectangle, hence the + 1.
    if (screen && place.y() + size.height() > screen->geometry().bottom() + 1)
        place = m_owner.mapToGlobal(QPoint(0, -size.height()));
    setGeometry(QRect(place, size));

    m_top = 0;
    m_highlight = -1;
    if (row >= 0) highlight(row);
    show();
    setFocus(Qt::PopupFocusReason);
}

QRect LookupPopup::rowRect(int row) const {
    const int height = LookupRows::rowHeight(font());
    const int right = m_scrollBar->isVisible() ? m_scrollBar->x() : width() - frameWidth;
    return QRect(frameWidth, frameWidth + (row - m_top) * height, right - frameWidth, height);
}

int LookupPopup::rowAt(QPoint pos) const {
    const int height = LookupRows::rowHeight(font());
    const int right = m_scrollBar->isVisible() ? m_scrollBar->x() : width() - frameWidth;
    // Points above the first row must be refused before the division, which rounds towards zero:
    // at y = 0, -1 / 16 would give 0 and so a row.
    if (pos.x() < frameWidth || pos.x() >= right || pos.y() < frameWidth) return -1;
    const int inSight = (pos.y() - frameWidth) / height;
    if (inSight >= m_rows) return -1;
    // With rows of 16 pixels and m_top 5, y = 40 gives 39 / 16 = 2 and so row 7.
    const int row = m_top + inSight;
    return row < rowCount() ? row : -1;
}

bool LookupPopup::overOwner(QPoint globalPos) const {
    return m_owner.rect().contains(m_owner.mapFromGlobal(globalPos));
}

void LookupPopup::scrollTo(int top) {
    m_top = std::clamp(top, 0, std::max(0, rowCount() - m_rows));
    m_scrollBar->setValue(m_top);
    update();
}

// Out-of-range rows are clamped, so the key handlers may step past either end. The list scrolls
// only as far as needed: with 7 rows from the top, row 9 moves m_top to 3.
void LookupPopup::highlight(int row) {
    const int total = rowCount();
    if (total == 0) return;
    m_highlight = std::clamp(row, 0, total - 1);
    if (m_highlight < m_top) scrollTo(m_highlight);
    if (m_highlight >= m_top + m_rows) scrollTo(m_highlight - m_rows + 1);
    update();
}

void LookupPopup::pick(int row) {
    // hide() runs hideEvent() before it returns, so the flag must be set first or a pick would
    // also be told as a dismissal. The list is already hidden when picked() is emitted.
    m_picking = true;
    hide();
    emit picked(row);
}

void LookupPopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!m_picking) emit dismissed();
    m_picking = false;
}

void LookupPopup::keyPressEvent(QKeyEvent* event) {
    const int total = rowCount();
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_highlight >= 0) return pick(m_highlight);
            return hide();
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (alt) return m_highlight >= 0 ? pick(m_highlight) : hide();
            // With nothing highlighted, either arrow starts at the first row.
            highlight(m_highlight < 0 ? 0 : m_highlight + (event->key() == Qt::Key_Up ? -1 : 1));
            return;
        case Qt::Key_PageUp:
            // A page is one row less than the list shows: with 7 rows, row 10 goes to row 4.
            return highlight(std::max(0, m_highlight) - (m_rows - 1));
        case Qt::Key_PageDown:
            return highlight(std::max(0, m_highlight) + (m_rows - 1));
        case Qt::Key_Home:
            return highlight(0);
        case Qt::Key_End:
            return highlight(total - 1);
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            m_search.clear();
            return hide();
        case Qt::Key_Backspace:
            m_search.clear();
            return;
        default: {
            const QString text = event->text();
            if (m_view && text.size() == 1 && text.front().isPrint()) {
                // A hit only moves the highlight; Enter is still needed to pick the row.
                const int hit = m_search.type(text.front(), *m_view, m_field);
                if (hit >= 0) highlight(hit);
            }
        }
    }
}

void LookupPopup::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (!rect().contains(pos)) {
        hide();  // a second press on the box, or a press anywhere else
        return;
    }
    // A press inside starts a new click, so the release that opened the list is no longer awaited.
    // The row is only highlighted now and picked on release.
    m_awaitingOpeningRelease = false;
    const int row = rowAt(pos);
    if (row >= 0) highlight(row);
}

void LookupPopup::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    // Moving within the same row does nothing, and leaving the rows keeps the last highlight.
    if (row >= 0 && row != m_highlight) highlight(row);
}

void LookupPopup::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos);
    if (row >= 0) return pick(row);
    // A click on the owner opens the list and its release there leaves it open, while dragging
    // onto a row and releasing picks that row. The exemption holds for one release only.
    const bool opening = m_awaitingOpeningRelease;
    m_awaitingOpeningRelease = false;
    if (rect().contains(pos)) return;  // on the frame or the scroll bar
    if (opening && overOwner(event->globalPosition().toPoint())) return;
    hide();
}

void LookupPopup::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 units for a usual wheel notch, positive away from the user, so 240 scrolls
    // six rows up.
    const int steps = event->angleDelta().y() / 120;
    scrollTo(m_top - 3 * steps);
}

void LookupPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.fillRect(rect(), m_looks.background);
    painter.setPen(m_looks.text);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the given size, so the
    // rectangle is shrunk to keep them inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const int end = std::min(m_top + m_rows, rowCount());
    for (int row = m_top; row < end; ++row) {
        const bool marked = row == m_highlight;
        m_looks.paintRow(painter, rowRect(row), toScreen(m_view->rowText(row, m_field)), marked,
                         false);
    }
}

}  // namespace catalogue
