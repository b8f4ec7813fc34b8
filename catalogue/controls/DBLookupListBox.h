#pragma once

#include <QAbstractScrollArea>
#include <QTimer>

#include <string>

#include "catalogue/controls/ControlHooks.h"
#include "catalogue/controls/IncrementalSearch.h"
#include "catalogue/controls/LookupLink.h"

namespace catalogue {

class DataSource;
class RecordView;

// A data-bound list (TDBLookupListBox, the title list): one row per record of a view, showing
// one field, in the view's order. It paints only the rows in sight, reading them from the
// view, so a list of 100,000 films costs no more than one of ten.
//
// Choosing a row makes that record the view's current record, remembers its value (the last
// chosen value) and then emits clicked():
// - a mouse press on a row makes exactly that record current (of two equal titles, the one
//   pressed); again on release and on every mouse move while the button is held; dragging
//   past the top or bottom edge scrolls one record per tick (scrollInterval()) and chooses it;
// - Up/Left and Down/Right step one record, Page Up/Down a page less one row, both counted
//   from the first row in sight that holds the last chosen value (when none is in sight the
//   list returns to that value, or to the first record, without stepping); Home and End;
// - typed characters search incrementally (IncrementalSearch): a hit makes the first record
//   holding the found value current; a miss changes nothing. Backspace and Esc clear the text.
// Rows equal to the last chosen value are drawn in the selection colours (every one of
// them), outlined while the list has the focus; nothing is coloured before the first choice,
// and right after the view opens or goes to its first record the first row is outlined.
// The scroll bar moves the current record into sight without choosing. A closed view shows no
// rows and ignores clicks; a press in an open empty list still emits clicked().
//
// Reopen rule (viewOpened): the view goes to the first record holding the last chosen value,
// or to its first record when it holds none.
//
// The view, the last chosen value, the search and the error guard are its LookupLink's; errors
// of the view (a pending text that cannot be converted, a closed view) go to the error
// reporter. REQUIRES: the data source outlives the list, or unbind() is called before it goes.
class DBLookupListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DBLookupListBox(QWidget* parent = nullptr);
    DBLookupListBox(DataSource& source, std::string field, QWidget* parent = nullptr);
    ~DBLookupListBox() override;

    void bind(DataSource& source, std::string field);
    void unbind() { m_link.unbind(); }

    // Empty before the first choice.
    std::string lastChosen() const { return m_link.lastChosen(); }
    bool hasChosen() const { return m_link.hasChosen(); }

    // Row colours (the palette's base and text, which may be set instead); marked rows take the
    // system's selection colours (the palette's highlight).
    void setColors(const QColor& background, const QColor& text);
    void setErrorReporter(ErrorReporter reporter) { m_link.setErrorReporter(std::move(reporter)); }
    void setClock(IncrementalSearch::Clock clock) { m_link.setClock(std::move(clock)); }

    int rowHeight() const;
    int visibleRows() const;  // whole rows that fit
    int topRow() const { return m_top; }
    // Interval until the next scroll tick with the mouse `pixelsOutside` the list.
    static int scrollInterval(int pixelsOutside);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // What the link hears from the view.
    void recordChanged();
    void viewOpened();
    void viewClosed();

    int rowCount() const;
    void choose();
    void selectAt(int y);
    void step(int delta);
    void scrollTick();
    int firstChosenRowInSight() const;
    void keepCurrentInSight();
    void syncScrollBar();

    LookupLink m_link;
    int m_top = 0;
    bool m_outlineFirst = false;
    bool m_tracking = false;
    int m_dragY = 0;
    bool m_syncingScrollBar = false;
    QTimer m_scrollTimer;
};

}  // namespace catalogue
