#include "catalogue/controls/DBEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

#include "catalogue/RecordView.h"
#include "catalogue/controls/ControlText.h"
#include "catalogue/controls/EditKeys.h"

namespace catalogue {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent) {
    m_link.show = [this](const std::string& text) { showStored(text); };
    m_link.pending = [this] { return fromScreenForStoring(this->text()); };
    connect(this, &QLineEdit::textEdited, this, [this] { m_link.markModified(); });
    setAcceptDrops(false);  // a drop would change the text without starting an edit
    applyLooks();
}

DBEdit::DBEdit(DataSource& source, std::string field, QWidget* parent) : DBEdit(parent) {
    bind(source, std::move(field));
}

void DBEdit::bind(DataSource& source, std::string field) { m_link.bind(source, std::move(field)); }

bool DBEdit::numeric() const { return m_link.active() && m_link.fieldInfo().isNumeric(); }

void DBEdit::showStored(const std::string& stored) {
    // Starting an edit re-reads the record; the same text must keep the caret where it is.
    const QString shown = toScreen(stored);
    if (shown != text()) setText(shown);
    applyLooks();
}

void DBEdit::applyLooks() {
    const bool active = m_link.active();
    const dbase::FieldInfo info = m_link.fieldInfo();
    // Each setter touches the text (and drops the selection) even when nothing changes.
    if (isReadOnly() == m_link.canModify()) setReadOnly(!m_link.canModify());
    // Only text columns have a width limit in characters; numbers are checked when written.
    const int width = active && info.isText() && info.length > 0 ? info.length : 32767;
    if (maxLength() != width) setMaxLength(width);
    const bool right = active && info.isNumeric() && !hasFocus();
    const Qt::Alignment alignment = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    if (this->alignment() != alignment) setAlignment(alignment);
}

bool DBEdit::acceptsCharacter(QChar c) const {
    if (!representable(c)) return false;
    if (!numeric()) return true;
    if (c.isDigit() && c.unicode() < 128) return true;
    // The views read either decimal separator, whatever the regional settings say.
    return c == '+' || c == '-' || c == 'e' || c == 'E' || c == '.' || c == ',';
}

bool DBEdit::clipboardFits() const {
    const QClipboard* clipboard = QApplication::clipboard();
    return !clipboard || fromScreen(clipboard->text()).has_value();
}

void DBEdit::keyPressEvent(QKeyEvent* event) {
    emit keyDown(event->key(), event->modifiers());

    switch (classifyEditKey(*event)) {
        case EditKey::Escape:
            m_link.reset();
            selectAll();
            event->accept();
            return;
        case EditKey::Enter:
            event->accept();
            return;
        case EditKey::Character:
            if (!m_link.canModify()) break;  // read-only: QLineEdit drops it silently
            if (!m_link.admitTyping(event->text(),
                                    [this](QChar c) { return acceptsCharacter(c); })) {
                event->accept();
                return;
            }
            break;
        case EditKey::Paste:
            if (m_link.canModify() && !clipboardFits()) {
                m_link.beep();
                event->accept();
                return;
            }
            [[fallthrough]];
        case EditKey::Change:
            if (!m_link.prepareChange()) {
                event->accept();
                return;
            }
            break;
        case EditKey::Other:
            break;
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (!commit.isEmpty() &&
        !m_link.admitTyping(commit, [this](QChar c) { return acceptsCharacter(c); })) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void DBEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The standard menu would change the text behind the link's back; this one goes through
    // the same gate as the keys.
    QMenu menu(this);
    const bool changeable = m_link.canModify();
    const bool selection = hasSelectedText();
    menu.addAction(tr("Cut"), this,
                   [this] {
                       if (m_link.prepareChange()) {
                           cut();
                           m_link.markModified();
                       }
                   })
        ->setEnabled(changeable && selection);
    menu.addAction(tr("Copy"), this, &QLineEdit::copy)->setEnabled(selection);
    menu.addAction(tr("Paste"), this,
                   [this] {
                       if (!clipboardFits()) return m_link.beep();
                       if (m_link.prepareChange()) {
                           paste();
                           m_link.markModified();
                       }
                   })
        ->setEnabled(changeable);
    menu.addSeparator();
    menu.addAction(tr("Select All"), this, &QLineEdit::selectAll)->setEnabled(!text().isEmpty());
    menu.exec(event->globalPos());
}

void DBEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    applyLooks();
}

void DBEdit::focusOutEvent(QFocusEvent* event) {
    // Leaving the edit writes its text; a refused text keeps the focus here, selected.
    const bool leaving = leavesControl(*event);
    if (leaving && !m_link.writeOnLeaving([this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        }))
        return;
    QLineEdit::focusOutEvent(event);
    applyLooks();
    if (leaving) emit exited();
}

}  // namespace catalogue
