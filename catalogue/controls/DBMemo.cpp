/*
 * Shows one field of a record in a plain text editor and hands edits back through a FieldLink.
 * Stored text reaches the screen through the link's show hook, and typed text returns through its
 * pending hook when the link writes. User changes first ask the link, which may have to put the
 * record into editing, and only then go on to the base class. The m_loading flag separates text
 * the program loads from text the user changes.
 */
#include "catalogue/controls/DBMemo.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "catalogue/controls/ControlText.h"
#include "catalogue/controls/EditKeys.h"

namespace catalogue {

namespace {

// CR LF is replaced first, because replacing lone CRs first would turn each pair into two line
// breaks. A lone CR or LF also becomes one line break, so it goes back as CR LF once the memo
// writes its text.
QString storedToScreen(const std::string& stored) {
    QString text = toScreen(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

}  // namespace

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // Both hooks must be set before bind(), which shows the field through the show hook at once.
    m_link.show = [this](const std::string& text) { showStored(text); };
    m_link.pending = [this] { return pendingText(); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading) m_link.markModified();
    });
    setTabChangesFocus(false);
    setReadOnly(true);
}

DBMemo::DBMemo(DataSource& source, std::string field, QWidget* parent) : DBMemo(parent) {
    bind(source, std::move(field));
}

void DBMemo::bind(DataSource& source, std::string field) { m_link.bind(source, std::move(field)); }

void DBMemo::showStored(const std::string& stored) {
    const QString shown = storedToScreen(stored);
    // Skipping an equal text keeps the caret and the undo history, which setPlainText() would
    // reset. setPlainText() emits textChanged before it returns, so the flag has to surround the
    // call, or a load would count as a user's change.
    if (shown != toPlainText()) {
        m_loading = true;
        setPlainText(shown);
        m_loading = false;
    }
    setReadOnly(!m_link.canModify());
}

// The editor gives line breaks as LF alone, so "a\nb" is stored as the four characters a, CR, LF,
// b.
std::string DBMemo::pendingText() const {
    QString text = toPlainText();
    text.replace(QChar('\n'), QStringLiteral("\r\n"));
    return fromScreenForStoring(text);
}

void DBMemo::keyPressEvent(QKeyEvent* event) {
    emit keyDown(event->key(), event->modifiers());

    switch (classifyEditKey(*event, true)) {
        case EditKey::Escape:
            m_link.reset();
            selectAll();
            event->accept();
            return;
        case EditKey::Character:
            if (!m_link.canModify()) break;  // read-only: dropped silently
            if (!m_link.admitTyping(event->text(), representable)) {
                event->accept();
                return;
            }
            break;
        case EditKey::Paste:  // checked in insertFromMimeData
        case EditKey::Change:
            // Undo, cut and deletion need the record in editing first; when that is refused, the
            // key is consumed and the text stays as it is.
            if (!m_link.prepareChange()) {
                event->accept();
                return;
            }
            break;
        case EditKey::Enter:
        case EditKey::Other:
            break;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    // Composition text that is not yet committed has an empty commit string and passes without
    // starting an edit.
    if (!commit.isEmpty() && !m_link.admitTyping(commit, representable)) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool DBMemo::canInsertFromMimeData(const QMimeData* source) const {
    return m_link.canModify() && source->hasText();
}

void DBMemo::insertFromMimeData(const QMimeData* source) {
    // Paste and drop both come here.
    if (!source->hasText()) return;
    // A text that cannot be converted is refused whole, before prepareChange(), so the refusal
    // does not put the record into editing.
    if (!fromScreen(source->text())) return m_link.beep();
    if (!m_link.prepareChange()) return;
    QPlainTextEdit::insertFromMimeData(source);
}

void DBMemo::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const bool changeable = m_link.canModify();
    const bool selection = textCursor().hasSelection();
    menu.addAction(tr("Cut"), this,
                   [this] {
                       // The enabled state was worked out before the menu opened, so the change is
                       // asked for again here. Paste needs no such step, as it passes through
                       // insertFromMimeData().
                       if (m_link.prepareChange()) cut();
                   })
        ->setEnabled(changeable && selection);
    menu.addAction(tr("Copy"), this, &QPlainTextEdit::copy)->setEnabled(selection);
    menu.addAction(tr("Paste"), this, &QPlainTextEdit::paste)->setEnabled(changeable);
    menu.addSeparator();
    menu.addAction(tr("Select All"), this, &QPlainTextEdit::selectAll);
    menu.exec(event->globalPos());
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
    // The pending text is written only when the focus really leaves. If the write is refused, the
    // memo has taken the focus back, so the base class must not handle the loss.
    if (leavesControl(*event) && !m_link.writeOnLeaving([this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        }))
        return;
    QPlainTextEdit::focusOutEvent(event);
}

}  // namespace catalogue
