#pragma once

#include <QWidget>

#include <string>

#include "catalogue/controls/LookupRows.h"

class QScrollBar;

namespace catalogue {

class IncrementalSearch;
class RecordView;

// The list a drop-down opens: a popup window over the rows of its view, painting only the
// rows in sight. It never moves the view; it reports the row picked (picked()) or that it
// went away without a pick (dismissed()), and the drop-down does the rest.
//
// Pick: a release on a row, Enter, Alt+Up or Alt+Down. No pick: Esc, Tab, a release outside
// the list (except the release of the press that opened it, on the box), a press outside.
class LookupPopup : public QWidget {
    Q_OBJECT
public:
    // `owner` is the drop-down: its font and palette, and the place of the box.
    LookupPopup(QWidget& owner, IncrementalSearch& search);

    // Shows `rows` rows of `view` (at least one) of the owner's width under the owner, above it
    // when it would pass the bottom of the screen, with `row` (-1: none) highlighted and in
    // sight. `fromPress`: opened by a press on the box whose release is still to come.
    void popUp(const RecordView& view, std::string field, int rows, int row, bool fromPress);
    void setLooks(const LookupRows& looks) { m_looks = looks; }

    int highlightedRow() const { return m_highlight; }
    int topRow() const { return m_top; }
    // The rect of a shown row in the popup's coordinates (tests press on it).
    QRect rowRect(int row) const;

signals:
    void picked(int row);
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int rowCount() const;
    int rowAt(QPoint pos) const;  // -1 outside the rows
    bool overOwner(QPoint globalPos) const;
    void highlight(int row);
    void scrollTo(int top);
    void pick(int row);

    QWidget& m_owner;
    IncrementalSearch& m_search;
    QScrollBar* m_scrollBar;
    const RecordView* m_view = nullptr;
    std::string m_field;
    LookupRows m_looks;
    int m_rows = 1;
    int m_top = 0;
    int m_highlight = -1;
    bool m_awaitingOpeningRelease = false;
    bool m_picking = false;
};

}  // namespace catalogue
