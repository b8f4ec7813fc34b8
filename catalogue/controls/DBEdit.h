#pragma once

#include <QLineEdit>

#include <string>

#include "catalogue/controls/ControlHooks.h"
#include "catalogue/controls/FieldLink.h"

namespace catalogue {

class DataSource;

// A one-line data edit (TDBEdit) bound to one field of a view.
//
// - Shows the field of the current record (blank while the view is closed); numeric fields
//   are right-aligned while the edit has no focus. A text field takes at most the column's
//   width; a character a numeric field cannot hold (not a digit, sign, decimal separator ('.'
//   or ',') or exponent), or one Windows-1252 cannot hold, is refused with a beep.
// - The first keystroke that changes the text (a character, Backspace, Delete, cut, paste,
//   undo) puts the view into editing. On a view that cannot be changed (the queries, a closed
//   view) the edit is read-only and such keys are ignored without a message.
// - The text is written into the field on focus loss and when the view is about to post or
//   move. When it cannot be converted, the error goes to the error reporter, the post or move
//   does not happen and, on a focus loss, the focus comes back with the text selected.
// - Esc shows the stored value again, selected; the record stays in editing.
// - Leaving the edit emits exited() once the text is in the field (the title edit's exit
//   handler reads it).
// - Every key press is first announced by keyDown() (the entry panel moves the focus on
//   Enter); Enter does nothing in the edit itself.
//
// REQUIRES: the data source outlives the edit, or unbind() is called before it goes.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    DBEdit(DataSource& source, std::string field, QWidget* parent = nullptr);

    // Binds in the window's designed control order (notifications run in reverse).
    void bind(DataSource& source, std::string field);
    void unbind() { m_link.unbind(); }

    void setErrorReporter(ErrorReporter reporter) { m_link.setErrorReporter(std::move(reporter)); }
    void setBeep(Beep beep) { m_link.setBeep(std::move(beep)); }

    const FieldLink& link() const { return m_link; }

signals:
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // The edit was left (the focus went elsewhere) after its text was written into the field;
    // not when the text was refused.
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showStored(const std::string& text);
    void applyLooks();
    bool numeric() const;
    bool acceptsCharacter(QChar c) const;
    // Whether the clipboard's text can be pasted: Windows-1252 holds every character of it.
    bool clipboardFits() const;

    FieldLink m_link;
};

}  // namespace catalogue
