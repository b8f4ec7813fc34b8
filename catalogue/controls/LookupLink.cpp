/*
 * Follows one field of a view for a lookup control, remembering the value chosen there and passing
 * the view's events to the control's hooks. Keys go through searchKey(), which runs the search and
 * the move under guarded(), so that errors reach the reporter.
 */
#include "catalogue/controls/LookupLink.h"

#include "catalogue/DataSource.h"
#include "catalogue/RecordView.h"

namespace catalogue {

LookupLink::~LookupLink() { unbind(); }

void LookupLink::bind(DataSource& source, std::string field) {
    unbind();
    m_source = &source;
    m_field = std::move(field);
    m_source->bind(this);
}

// The chosen value and the search text outlive the binding.
void LookupLink::unbind() {
    if (m_source) m_source->unbind(this);
    m_source = nullptr;
}

RecordView* LookupLink::activeView() const {
    if (!m_source || !m_source->view().isOpen()) return nullptr;
    return &m_source->view();
}

bool LookupLink::chooseCurrent() {
    const RecordView* view = activeView();
    if (!view) return false;
    const int current = view->currentRow();
    // An empty view has no valid current row, so the earlier choice stays.
    if (current < 0 || current >= view->rowCount()) return false;
    m_chosen = view->rowText(current, m_field);
    return true;
}

bool LookupLink::locateChosen() { return m_chosen && m_source->view().locate(m_field, *m_chosen); }

bool LookupLink::goToChosenOrFirst() {
    if (locateChosen()) return true;
    m_source->view().first();
    return false;
}

bool LookupLink::search(QChar c) {
    RecordView* view = activeView();
    if (!view) return false;
    const int hit = m_search.type(c, *view, m_field);
    if (hit < 0) return false;
    // An error from this move passes to the caller; searchKey() catches it through guarded(). The
    // search text has already grown by then.
    view->moveToRow(hit);
    return true;
}

bool LookupLink::searchKey(const QKeyEvent& key, const std::function<void()>& chosen) {
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Escape) {
        m_search.clear();
        return true;
    }
    const auto typed = IncrementalSearch::typedCharacter(key);
    if (!typed) return false;
    // The result is ignored on purpose: a typed character counts as handled even on a miss, on an
    // error or with the view closed.
    guarded([&](RecordView&) {
        if (search(*typed)) chosen();
    });
    return true;
}

bool LookupLink::guarded(const std::function<void(RecordView& view)>& step) const {
    RecordView* view = activeView();
    if (!view) return false;
    // Only errors derived from std::exception are caught; others pass through.
    try {
        step(*view);
        return true;
    } catch (const std::exception& error) {
        if (m_reportError) m_reportError(error);
        return false;
    }
}

void LookupLink::recordChanged() {
    if (onRecordChanged) onRecordChanged();
}

void LookupLink::viewOpened() {
    if (onViewOpened) onViewOpened();
}

void LookupLink::viewClosed() {
    if (onViewClosed) onViewClosed();
}

}  // namespace catalogue
