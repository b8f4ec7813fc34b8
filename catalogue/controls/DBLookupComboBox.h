#pragma once

#include <QWidget>

#include <string>

#include "catalogue/controls/ControlHooks.h"
#include "catalogue/controls/IncrementalSearch.h"
#include "catalogue/controls/LookupLink.h"

namespace catalogue {

class DataSource;
class LookupPopup;
class RecordView;

// A drop-down list (TDBLookupComboBox): a box showing the last chosen value of one field of a
// view, and a button that opens a list of that field of every record. It has no data field of
// its own; the window reads lastChosen() (or the view's current record) in its click handler.
//
// - Opening (a press on the box or its button, Alt+Down, Alt+Up) moves the view to the first
//   record holding the box's value, or to its first record (completing a pending change), and
//   shows at most dropDownRows() rows, fewer when the view holds fewer, under the box or above
//   it when it would pass the bottom of the screen.
// - A pick (release on a row, Enter while open) closes the list, makes the first record
//   holding the picked value current — or the row picked, when its value is the one already
//   chosen —, shows the value and emits clicked(), also when the same value is picked again.
// - Esc, a release outside the list, a second press on the box and the loss of focus close the
//   list without a pick.
// - Closed: Up and Down step to the neighbouring record of the chosen value, typed characters
//   search incrementally (IncrementalSearch); each emits clicked().
// - The box's text changes only on a choice, when the view closes (blank) and when it opens
//   again (the value again if the view still holds it, blank otherwise).
// Reopen rule (viewOpened): the view goes to the first record holding the last chosen value;
// when it holds none the view stays where it is.
// An open list takes every key, Enter first: keyDown() is emitted for key presses in the
// closed box only, before the box handles them.
// The view, the last chosen value, the search and the error guard are its LookupLink's.
//
// REQUIRES: the data source outlives the drop-down, or unbind() is called before it goes.
class DBLookupComboBox : public QWidget {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr, int dropDownRows = 7);
    DBLookupComboBox(DataSource& source, std::string field, int dropDownRows,
                     QWidget* parent = nullptr);
    ~DBLookupComboBox() override;

    void bind(DataSource& source, std::string field) { m_link.bind(source, std::move(field)); }
    void unbind() { m_link.unbind(); }

    std::string lastChosen() const { return m_link.lastChosen(); }
    bool hasChosen() const { return m_link.hasChosen(); }
    // What the box shows (Windows-1252).
    const std::string& boxText() const { return m_text; }

    int dropDownRows() const { return m_dropDownRows; }
    bool isDroppedDown() const;
    // The open list, for the window's tests; nullptr while closed.
    LookupPopup* popup() const;

    void dropDown(bool fromPress = false);
    void closeUp();

    // The box's and the list's colours (the palette's base and text, which may be set instead).
    void setColors(const QColor& background, const QColor& text);
    void setErrorReporter(ErrorReporter reporter) { m_link.setErrorReporter(std::move(reporter)); }
    void setClock(IncrementalSearch::Clock clock) { m_link.setClock(std::move(clock)); }

    QSize sizeHint() const override;

signals:
    void clicked();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // What the link hears from the view.
    void recordChanged();
    void viewOpened();
    void viewClosed();

    void chooseCurrent();
    void pick(int row);
    void stepClosed(int delta);

    LookupLink m_link;
    int m_dropDownRows;
    std::string m_text;
    LookupPopup* m_popup = nullptr;
};

}  // namespace catalogue
