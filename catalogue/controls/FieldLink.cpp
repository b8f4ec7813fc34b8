#include "catalogue/controls/FieldLink.h"

#include <QApplication>

#include "catalogue/DataSource.h"
#include "catalogue/RecordView.h"

namespace catalogue {

FieldLink::~FieldLink() { unbind(); }

void FieldLink::bind(DataSource& source, std::string field) {
    unbind();
    m_source = &source;
    m_field = std::move(field);
    m_source->bind(this);
    reload();
}

void FieldLink::unbind() {
    if (m_source) m_source->unbind(this);
    m_source = nullptr;
}

RecordView* FieldLink::view() const { return m_source ? &m_source->view() : nullptr; }

bool FieldLink::active() const { return m_source && m_source->view().isOpen(); }

bool FieldLink::canModify() const { return active() && !m_source->view().readOnly(); }

bool FieldLink::editing() const {
    if (!active()) return false;
    const auto state = m_source->view().state();
    return state == RecordView::State::Editing || state == RecordView::State::Inserting;
}

dbase::FieldInfo FieldLink::fieldInfo() const {
    if (!active()) return {};
    return m_source->view().fieldInfo(m_field);
}

bool FieldLink::beginChange() {
    if (!canModify()) return false;
    if (!editing()) m_source->view().edit();
    return editing();
}

void FieldLink::writePending() {
    if (!m_modified || !editing() || !pending) return;
    // The assignment tells us through fieldChanged(), which shows the stored value (cut to the
    // column's width, a number as the view writes it) and clears the pending flag.
    m_source->view().setFieldText(m_field, pending());
    m_modified = false;
}

void FieldLink::reset() { reload(); }

std::string FieldLink::storedText() const {
    if (!active()) return {};
    return m_source->view().fieldText(m_field);
}

void FieldLink::reload() {
    m_modified = false;
    if (show) show(storedText());
}

void FieldLink::recordChanged() { reload(); }

void FieldLink::fieldChanged(int field) {
    // Only an assignment of this link's own field replaces what the user is typing.
    if (active() && field == m_source->view().fieldIndex(m_field)) reload();
}

void FieldLink::viewOpened() { reload(); }

void FieldLink::viewClosed() { reload(); }

void FieldLink::updateRecord() { writePending(); }

void FieldLink::report(const std::exception& error) const {
    if (m_reportError) m_reportError(error);
}

void FieldLink::beep() const {
    if (m_beep)
        m_beep();
    else
        QApplication::beep();
}

bool FieldLink::prepareChange() {
    if (!canModify()) return false;
    try {
        return beginChange();
    } catch (const std::exception& error) {
        report(error);
        return false;
    }
}

bool FieldLink::admitTyping(const QString& typed, const std::function<bool(QChar)>& accepts) {
    if (!canModify()) return false;
    for (QChar c : typed) {
        if (!accepts(c)) {
            beep();
            return false;
        }
    }
    return prepareChange();
}

bool FieldLink::writeOnLeaving(const std::function<void()>& takeBackFocus) {
    try {
        writePending();
        return true;
    } catch (const std::exception& error) {
        // Back into the control before the focus settles elsewhere; the one who wanted it
        // finds it refused.
        takeBackFocus();
        report(error);
        return false;
    }
}

}  // namespace catalogue
