/*
 * Sorts key presses by their effect on the text, so that a control knows whether to start editing
 * before passing a key on, and tells real focus losses from passing ones.
 */
#include "catalogue/controls/EditKeys.h"

#include <QFocusEvent>

#include <QKeyEvent>
#include <QKeySequence>

namespace catalogue {

// The order of the tests matters. Return and Tab carry control characters, which the printable
// test at the end would class as Other, so they are settled first. Shortcuts come before plain
// text.
EditKey classifyEditKey(const QKeyEvent& event, bool multiLine) {
    const int key = event.key();
    if (key == Qt::Key_Escape) return EditKey::Escape;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return multiLine ? EditKey::Character : EditKey::Enter;
    if (key == Qt::Key_Tab && multiLine && !(event.modifiers() & Qt::ControlModifier))
        return EditKey::Character;
    if (event.matches(QKeySequence::Paste)) return EditKey::Paste;
    static const QKeySequence::StandardKey changing[] = {
        QKeySequence::Cut,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::Delete,
        QKeySequence::Backspace,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteCompleteLine,
    };
    for (auto standard : changing)
        if (event.matches(standard)) return EditKey::Change;
    // Catches these two keys with modifiers that match none of the standard shortcuts above.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) return EditKey::Change;

    const QString text = event.text();
    if (!text.isEmpty() && text.front().isPrint() &&
        !(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return EditKey::Character;
    return EditKey::Other;
}

// Text typed so far stays pending while a menu is open or another window is active.
bool leavesControl(const QFocusEvent& event) {
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

}  // namespace catalogue
