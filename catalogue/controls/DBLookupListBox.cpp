/*
 * Paints one field of a view as a scrolling list and turns mouse, key and scroll bar input into
 * moves of the view's current record. Keys and mouse move the record and then call choose(), which
 * has the link remember the value and emits clicked(); the scroll bar moves it without choosing.
 * m_top is the first row painted, and keepCurrentInSight() settles it after record changes,
 * resizes and scrolling, then copies it to the scroll bar. During a drag past an edge, m_dragY and
 * a timer keep the rows moving while the mouse stands still.
 */
#include "catalogue/controls/DBLookupListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "catalogue/RecordView.h"
#include "catalogue/controls/ControlText.h"
#include "catalogue/controls/LookupRows.h"
#include "catalogue/controls/PressFocus.h"

namespace catalogue {

namespace {

constexpr int baseScrollIntervalMs = 200;
constexpr int scrollSpeedUpPerPixelMs = 15;
constexpr int shortestScrollIntervalMs = 10;  // the shortest tick the old timers gave

}  // namespace

DBLookupListBox::DBLookupListBox(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_link.onRecordChanged = [this] { recordChanged(); };
    m_link.onViewOpened = [this] { viewOpened(); };
    m_link.onViewClosed = [this] { viewClosed(); };
    // Single shot, because scrollTick() starts each wait anew with an interval that depends on the
    // mouse's distance.
    m_scrollTimer.setSingleShot(true);
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] { scrollTick(); });
    syncScrollBar();
}

DBLookupListBox::DBLookupListBox(DataSource& source, std::string field, QWidget* parent)
    : DBLookupListBox(parent) {
    bind(source, std::move(field));
}

DBLookupListBox::~DBLookupListBox() { unbind(); }

void DBLookupListBox::bind(DataSource& source, std::string field) {
    m_link.bind(source, std::move(field));
    // A new binding starts at the top; the next call scrolls down only if the current record lies
    // below the first page.
    m_top = 0;
    keepCurrentInSight();
}

void DBLookupListBox::setColors(const QColor& background, const QColor& text) {
    LookupRows::setColours(*this, background, text, {QPalette::Base, QPalette::Window},
                           {QPalette::Text});
    viewport()->update();
}

int DBLookupListBox::rowCount() const {
    const RecordView* view = m_link.activeView();
    return view ? view->rowCount() : 0;
}

int DBLookupListBox::rowHeight() const { return LookupRows::rowHeight(font()); }

// A viewport of 100 pixels with rows of 18 holds 5 whole rows. A list lower than one row still
// counts as 1, so a page is never empty.
int DBLookupListBox::visibleRows() const { return std::max(1, viewport()->height() / rowHeight()); }

// 1 pixel outside gives 185 ms and 10 pixels give 50 ms; from 13 pixels on the result stays at the
// minimum of 10 ms.
int DBLookupListBox::scrollInterval(int pixelsOutside) {
    return std::max(shortestScrollIntervalMs,
                    baseScrollIntervalMs - scrollSpeedUpPerPixelMs * pixelsOutside);
}

// ---- following the view

void DBLookupListBox::recordChanged() {
    if (const RecordView* view = m_link.activeView()) m_outlineFirst = view->bof();
    keepCurrentInSight();
}

void DBLookupListBox::viewOpened() {
    m_top = 0;
    // Moves before bof() is read below, since the move decides whether the first row gets the
    // outline.
    m_link.goToChosenOrFirst();
    m_outlineFirst = m_link.activeView()->bof();
    keepCurrentInSight();
}

void DBLookupListBox::viewClosed() {
    // A drag must not outlive the view: with the flag left set, mouse moves after a reopening
    // would go on choosing rows.
    m_tracking = false;
    m_scrollTimer.stop();
    m_top = 0;
    keepCurrentInSight();
}

void DBLookupListBox::keepCurrentInSight() {
    const RecordView* view = m_link.activeView();
    const int rows = rowCount();
    const int page = visibleRows();
    if (view) {
        const int current = view->currentRow();
        // Scrolls as little as possible. With a page of 5 and m_top 0, current row 7 gives m_top
        // 3, so rows 3 to 7 show. A negative current row leaves m_top alone.
        if (current >= 0 && current < m_top) m_top = current;
        if (current >= m_top + page) m_top = current - page + 1;
    }
    // When the view has shrunk, this pulls the top back so that the last page is full: 6 rows with
    // a page of 5 allow at most m_top 1.
    m_top = std::clamp(m_top, 0, std::max(0, rows - page));
    syncScrollBar();
    viewport()->update();
}

void DBLookupListBox::syncScrollBar() {
    // Changing the range or value makes the scroll area call scrollContentsBy(). The flag marks
    // such calls as the list's own, so they do not move the current record.
    m_syncingScrollBar = true;
    QScrollBar* bar = verticalScrollBar();
    const int page = visibleRows();
    bar->setRange(0, std::max(0, rowCount() - page));
    bar->setPageStep(page);
    bar->setSingleStep(1);
    // Set after the range, because the scroll bar clamps a value to the range in force.
    bar->setValue(m_top);
    m_syncingScrollBar = false;
}

void DBLookupListBox::scrollContentsBy(int, int) {
    if (m_syncingScrollBar) return;
    // The scroll bar moves the rows and brings the current record along into sight, without
    // choosing it.
    m_top = verticalScrollBar()->value();
    m_link.guarded([&](RecordView& view) {
        const int current = view.currentRow();
        // With a page of 5 and m_top 10, rows 10 to 14 are in sight: current row 3 moves to 10,
        // row 20 to 14, and row 12 stays.
        const int last = std::min(m_top + visibleRows(), view.rowCount()) - 1;
        if (current >= 0 && (current < m_top || current > last))
            view.moveToRow(std::clamp(current, m_top, last));
    });
    // If the record could not be moved, this scrolls back to it, so the current record does not
    // stay out of sight.
    keepCurrentInSight();
}

// ---- choosing

void DBLookupListBox::choose() {
    if (m_link.chooseCurrent()) m_outlineFirst = false;
    viewport()->update();
    // Emitted last, so that a handler already finds the new value in lastChosen().
    emit clicked();
}

void DBLookupListBox::selectAt(int y) {
    m_link.guarded([&](RecordView& view) {
        // Any y gives a row in sight. With a height of 100, rows of 18 and m_top 10, y -30 gives
        // row 10, and y 97, in the partial sixth row, gives row 14. A press below the last record
        // takes the last record.
        const int rows = view.rowCount();
        if (rows > 0) {
            const int inSight =
                std::clamp(y, 0, std::max(0, viewport()->height() - 1)) / rowHeight();
            view.moveToRow(std::min({m_top + std::min(inSight, visibleRows() - 1), rows - 1}));
        }
        choose();
    });
}

int DBLookupListBox::firstChosenRowInSight() const {
    const RecordView* view = m_link.activeView();
    if (!view || !m_link.hasChosen()) return -1;
    // Looks only at rows in sight, so the cost does not grow with the view. The first of several
    // equal values wins, and -1 means none.
    const int end = std::min(m_top + visibleRows(), view->rowCount());
    for (int row = m_top; row < end; ++row)
        if (m_link.isChosen(view->rowText(row, m_link.field()))) return row;
    return -1;
}

void DBLookupListBox::step(int delta) {
    m_link.guarded([&](RecordView& view) {
        // Must be looked up before the view moves, as a move can scroll the rows. From row 2 of
        // 10, a delta of 9 stops at row 9.
        const int from = firstChosenRowInSight();
        if (from < 0)
            m_link.goToChosenOrFirst();
        else if (view.rowCount() > 0)
            view.moveToRow(std::clamp(from + delta, 0, view.rowCount() - 1));
        choose();
    });
}

// ---- keys

void DBLookupListBox::keyPressEvent(QKeyEvent* event) {
    if (!m_link.activeView()) return QAbstractScrollArea::keyPressEvent(event);
    // One row of the old page stays in sight: 5 visible rows move by 4. A list of one row still
    // moves by 1.
    const int page = std::max(1, visibleRows() - 1);
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            step(-1);
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            step(1);
            break;
        case Qt::Key_PageUp:
            step(-page);
            break;
        case Qt::Key_PageDown:
            step(page);
            break;
        case Qt::Key_Home:
            m_link.guarded([&](RecordView& view) {
                view.first();
                choose();
            });
            break;
        case Qt::Key_End:
            m_link.guarded([&](RecordView& view) {
                view.last();
                choose();
            });
            break;
        default:
            if (m_link.searchKey(*event, [this] { choose(); })) break;
            return QAbstractScrollArea::keyPressEvent(event);
    }
    event->accept();
}

// ---- mouse

void DBLookupListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Comes before the tests below, so a left press ends the typed search even when it selects
    // nothing.
    m_link.incrementalSearch().clear();
    if (!pressTakesFocus(*this, *event) || !m_link.activeView()) return;
    // Set before selectAt(), whose clicked() handler may close the view. viewClosed() then clears
    // the flag, and setting it later would revive the drag.
    m_tracking = true;
    m_dragY = event->position().toPoint().y();
    selectAt(m_dragY);
}

void DBLookupListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!m_tracking) return;
    m_dragY = event->position().toPoint().y();
    selectAt(m_dragY);
    // A move past an edge steps one record at once and restarts the timer for the new distance; a
    // move back inside stops it.
    scrollTick();
}

void DBLookupListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_tracking || event->button() != Qt::LeftButton) return;
    // Tracking and timer end before the last selection, so no tick can scroll away from the row
    // released on.
    m_tracking = false;
    m_scrollTimer.stop();
    selectAt(event->position().toPoint().y());
}

void DBLookupListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click chooses nothing more: its row was chosen by the
    // first press and release.
    event->accept();
}

void DBLookupListBox::scrollTick() {
    int delta = 0;
    int distance = 0;
    if (m_dragY < 0) {
        delta = -1;
        distance = -m_dragY;
    } else if (m_dragY >= viewport()->height()) {
        delta = 1;
        // The + 1 makes both edges alike: y equal to the height is 1 pixel outside, just as y -1
        // is above the top.
        distance = m_dragY - viewport()->height() + 1;
    }
    // This is where scrolling ends: the mouse is back inside, the button is up or the view is
    // closed.
    if (!m_tracking || delta == 0 || !m_link.activeView()) {
        m_scrollTimer.stop();
        return;
    }
    m_link.guarded([&](RecordView& view) {
        const int target = view.currentRow() + delta;
        // Leaves only the lambda. At either end nothing is chosen, but the timer below still
        // restarts and ticks until the drag ends or returns inside.
        if (target < 0 || target >= view.rowCount()) return;
        view.moveToRow(target);
        choose();
    });
    m_scrollTimer.start(scrollInterval(distance));
}

// ---- looks

void DBLookupListBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The outline is drawn only with focus, so the rows need repainting here and on focus loss.
    viewport()->update();
}

void DBLookupListBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void DBLookupListBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes the page size, and with it the highest m_top and the scroll bar's
    // range.
    keepCurrentInSight();
}

void DBLookupListBox::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const LookupRows looks = LookupRows::fromPalette(*this);
    painter.fillRect(viewport()->rect(), looks.background);
    const RecordView* view = m_link.activeView();
    if (!view) return;
    const int height = rowHeight();
    const int end = std::min(m_top + visibleRows(), view->rowCount());
    const bool focused = hasFocus();
    for (int row = m_top; row < end; ++row) {
        const std::string value = view->rowText(row, m_link.field());
        const bool marked = m_link.isChosen(value);
        // Row 0 is the view's first record, not the top row in sight, so this outline vanishes
        // once the list is scrolled down.
        const bool outline = focused && (marked || (row == 0 && m_outlineFirst));
        const QRect rect(0, (row - m_top) * height, viewport()->width(), height);
        looks.paintRow(painter, rect, toScreen(value), marked, outline);
    }
}

}  // namespace catalogue
