/*
 * Moves a cursor over rows that a subclass supplies through source hooks, with m_record as the
 * working copy of one record. Opening leads from Closed to Browsing, edit and append lead to
 * Editing or Inserting, and post or cancel lead back. A move first completes a pending change: the
 * links write their text into the fields, then the record is stored if modified and dropped
 * otherwise. The links are told of a change only once state and row agree, because they may read
 * the view from inside the call.
 */
#include "catalogue/RecordView.h"

#include <utility>

#include "catalogue/DataLink.h"
#include "catalogue/FieldConversion.h"
#include "catalogue/ViewError.h"
#include "platform/dbase/Invariant.h"
#include "platform/text/Windows1252.h"

namespace catalogue {

namespace {

const char* const kClosedMessage = "Não é possível realizar esta operação em um arquivo fechado";
const char* const kReadOnlyMessage = "Não é possível modificar um arquivo somente de leitura";
const char* const kNotEditingMessage = "Arquivo não está em modo de edição ou inserção";
const char* const kEmptyMessage = "Não é possível realizar esta operação em um arquivo vazio";

// Folds ASCII letters only, so accented bytes in a field name must match exactly.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool sameFieldName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

}  // namespace

RecordView::RecordView(std::string name, std::string dataSourceName)
    : m_name(std::move(name)), m_dataSource(std::move(dataSourceName), *this) {}

const std::string& RecordView::name() const { return m_name; }
DataSource& RecordView::dataSource() { return m_dataSource; }
bool RecordView::isOpen() const { return m_state != State::Closed; }
RecordView::State RecordView::state() const { return m_state; }
bool RecordView::eof() const { return m_eof; }
bool RecordView::bof() const { return m_bof; }
bool RecordView::modified() const { return m_modified; }

// ---- opening and closing ----

void RecordView::open() {
    if (isOpen()) return;
    openSource();
    // The state is still Closed here, so a failed first read leaves the view closed, with no row
    // and its source released.
    try {
        const int count = sourceRowCount();
        m_row = count > 0 ? 0 : -1;
        m_record = count > 0 ? readRow(0) : blankRecord();
    } catch (...) {
        m_row = -1;
        try {
            closeSource();
        } catch (...) {
            // The reason the open failed is the one worth showing.
        }
        throw;
    }
    m_state = State::Browsing;
    m_modified = false;
    m_bof = true;
    m_eof = m_row < 0;
    notify([](DataLink& link) { link.viewOpened(); });
}

void RecordView::close() {
    if (!isOpen()) return;
    // The lock is released first, while m_row still names the locked row. An insert holds no lock.
    if (m_state == State::Editing) unlockRow(m_row);
    m_state = State::Closed;
    m_modified = false;
    m_row = -1;
    m_record = {};
    m_eof = m_bof = true;
    // A failure to close the source is held back until the links have heard of the close, then
    // passed to the caller.
    std::exception_ptr closeFailure;
    try {
        closeSource();
    } catch (...) {
        closeFailure = std::current_exception();
    }
    notify([](DataLink& link) { link.viewClosed(); });
    if (closeFailure) std::rethrow_exception(closeFailure);
}

// ---- moves ----

void RecordView::first() {
    requireOpen();
    completePendingChange();
    goToRow(sourceRowCount() > 0 ? 0 : -1);
    m_bof = true;
    m_eof = m_row < 0;
    notify([](DataLink& link) { link.recordChanged(); });
}

void RecordView::next() {
    requireOpen();
    completePendingChange();
    if (m_eof) return;
    m_bof = false;
    // Stepping past the last row only sets m_eof: with three rows, next on row 2 stays on row 2
    // and tells no link. A loop that runs until eof thus visits each row once.
    if (m_row + 1 >= sourceRowCount()) {
        m_eof = true;
        return;
    }
    goToRow(m_row + 1);
    notify([](DataLink& link) { link.recordChanged(); });
}

void RecordView::last() {
    requireOpen();
    completePendingChange();
    goToRow(sourceRowCount() - 1);
    m_eof = true;
    m_bof = m_row < 0;
    notify([](DataLink& link) { link.recordChanged(); });
}

void RecordView::moveToRow(int row) {
    requireOpen();
    completePendingChange();
    // The range is checked after the pending change is completed, since storing an insert can add
    // the very row asked for. A row out of range moves nothing.
    if (row < 0 || row >= sourceRowCount()) return;
    goToRow(row);
    m_eof = m_bof = false;
    notify([](DataLink& link) { link.recordChanged(); });
}

bool RecordView::locate(std::string_view field, const std::string& value) {
    requireOpen();
    // The name is resolved before the pending change is touched, so an unknown field throws with
    // the edit intact.
    const int index = requireField(field);
    completePendingChange();
    const dbase::FieldInfo& info = sourceFields()[size_t(index)];
    const int count = sourceRowCount();
    for (int row = 0; row < count; ++row) {
        // Compares the text as shown, case included: a numeric field stored as "12.00" is found by
        // "12". A miss leaves the cursor where it was once the pending change was completed.
        if (fieldconversion::displayText(info, readRowField(row, index)) != value) continue;
        goToRow(row);
        m_eof = m_bof = false;
        notify([](DataLink& link) { link.recordChanged(); });
        return true;
    }
    return false;
}

void RecordView::changeRows(const std::function<void()>& rebuild) {
    requireOpen();
    completePendingChange();
    // The callback may replace all the rows, so no edit may be pending, and the old row number
    // means nothing afterwards; the cursor restarts at the first row.
    rebuild();
    goToRow(sourceRowCount() > 0 ? 0 : -1);
    m_bof = true;
    m_eof = m_row < 0;
    notify([](DataLink& link) { link.recordChanged(); });
}

// ---- fields ----

const std::vector<dbase::FieldInfo>& RecordView::fields() const {
    // Static, because the returned reference must outlive the call.
    static const std::vector<dbase::FieldInfo> none;
    return isOpen() ? sourceFields() : none;
}

int RecordView::fieldIndex(std::string_view field) const {
    if (!isOpen()) return -1;
    const std::vector<dbase::FieldInfo>& all = sourceFields();
    for (size_t i = 0; i < all.size(); ++i)
        if (sameFieldName(all[i].name, field)) return int(i);
    return -1;
}

int RecordView::requireField(std::string_view field) const {
    // A closed view also gives -1, so the callers get this error before they reach the source's
    // fields.
    const int index = fieldIndex(field);
    if (index < 0) throw ViewError("Campo '" + text::windows1252ToUtf8(field) + "' não encontrado");
    return index;
}

dbase::FieldInfo RecordView::fieldInfo(std::string_view field) const {
    return sourceFields()[size_t(requireField(field))];
}

std::string RecordView::fieldText(std::string_view field) const {
    const int index = requireField(field);
    if (size_t(index) >= m_record.values.size()) return "";
    return fieldconversion::displayText(sourceFields()[size_t(index)],
                                        m_record.values[size_t(index)]);
}

double RecordView::fieldNumber(std::string_view field) const {
    const int index = requireField(field);
    if (size_t(index) >= m_record.values.size()) return 0;
    return fieldconversion::toNumber(sourceFields()[size_t(index)], m_record.values[size_t(index)]);
}

void RecordView::setFieldText(std::string_view field, const std::string& value) {
    const int index = requireField(field);
    requireEditing();
    // The conversion finishes before assign starts, so a refused text leaves the record and
    // m_modified unchanged.
    assign(index, fieldconversion::fromText(sourceFields()[size_t(index)], value));
}

void RecordView::setFieldNumber(std::string_view field, double value) {
    const int index = requireField(field);
    requireEditing();
    assign(index, fieldconversion::fromNumber(sourceFields()[size_t(index)], value));
}

void RecordView::assign(int field, std::string stored) {
    if (m_record.values.size() < sourceFields().size())
        m_record.values.resize(sourceFields().size());
    m_record.values[size_t(field)] = std::move(stored);
    // Set for an assignment of an equal value too, and before the links are told, so they already
    // see the record as modified.
    m_modified = true;
    notify([field](DataLink& link) { link.fieldChanged(field); });
}

// ---- rows ----

int RecordView::rowCount() const { return isOpen() ? sourceRowCount() : 0; }

int RecordView::currentRow() const { return m_row; }

std::string RecordView::rowText(int row, std::string_view field) const {
    return rowText(row, requireField(field));
}

// Searches from `from` up to but not including `to`, handing the predicate the stored text without
// conversion; -1 means no match.
int RecordView::findSourceRow(int from, int to, int field,
                              const std::function<bool(std::string_view)>& matches) const {
    for (int row = from; row < to; ++row)
        if (matches(readRowField(row, field))) return row;
    return -1;
}

int RecordView::findRow(std::string_view field,
                        const std::function<bool(std::string_view)>& matches) const {
    const int index = requireField(field);
    const int rows = sourceRowCount();
    // Numbers are shown converted: every row as shown.
    if (sourceFields()[size_t(index)].isNumeric()) {
        for (int row = 0; row < rows; ++row)
            if (matches(rowText(row, index))) return row;
        return -1;
    }
    // Only an edit has a stored row that differs from what is shown. A record being inserted is
    // not among the source's rows and is not searched.
    if (m_state != State::Editing || m_row < 0 || m_row >= rows)
        return findSourceRow(0, rows, index, matches);
    // The row being edited shows the edit, the others what is stored.
    const int before = findSourceRow(0, m_row, index, matches);
    // Searching in three parts keeps the lowest matching row as the answer: with row 5 of 10 being
    // edited, rows 0 to 4 come first, then the edited text, then rows 6 to 9.
    if (before >= 0) return before;
    if (matches(rowText(m_row, index))) return m_row;
    return findSourceRow(m_row + 1, rows, index, matches);
}

std::string RecordView::rowText(int row, int index) const {
    if (!isOpen() || index < 0 || size_t(index) >= sourceFields().size()) return "";
    if (row < 0 || row >= sourceRowCount()) return "";
    const dbase::FieldInfo& info = sourceFields()[size_t(index)];
    // Only Editing shows the working copy. During an insert m_row names the last stored row, which
    // must keep showing its own text.
    if (row == m_row && m_state == State::Editing && size_t(index) < m_record.values.size())
        return fieldconversion::displayText(info, m_record.values[size_t(index)]);
    return fieldconversion::displayText(info, readRowField(row, index));
}

// ---- changes ----

void RecordView::edit() {
    requireOpen();
    if (readOnly()) fail(kReadOnlyMessage);
    // A second call keeps the values assigned so far instead of reading the row again.
    if (m_state == State::Editing || m_state == State::Inserting) return;
    // With no row to lock, editing an empty source becomes an insert.
    if (sourceRowCount() == 0) {
        startInserting();
        return;
    }
    // The hook returns the record to work on. If it throws, the view is still browsing with its
    // old record.
    m_record = lockRow(m_row);
    m_state = State::Editing;
    m_modified = false;
    notify([](DataLink& link) { link.stateChanged(); });
    notify([](DataLink& link) { link.recordChanged(); });
}

void RecordView::append() {
    requireOpen();
    if (readOnly()) fail(kReadOnlyMessage);
    completePendingChange();
    startInserting();
}

void RecordView::startInserting() {
    // The cursor rests on the last stored row, 4 with five rows or -1 with none. That keeps the
    // row valid for notify and gives cancel a row to return to.
    m_row = sourceRowCount() - 1;
    m_record = blankRecord();
    m_state = State::Inserting;
    m_modified = false;
    m_eof = true;
    m_bof = false;
    notify([](DataLink& link) { link.stateChanged(); });
    notify([](DataLink& link) { link.recordChanged(); });
}

void RecordView::post() {
    requireEditing();
    // A conversion error thrown by a link stops here, before anything is stored, and the view
    // stays in its editing or inserting state.
    writePendingText();
    storePending();
}

void RecordView::storePending() {
    // The state changes only after the hook returns, so a refused write leaves the change pending
    // with its values.
    if (m_state == State::Inserting) {
        m_row = appendRow(m_record);
    } else {
        rewriteRow(m_row, m_record);
    }
    m_state = State::Browsing;
    m_modified = false;
    resyncFlags();
    notify([](DataLink& link) { link.stateChanged(); });
    // Show what the file now holds (cut, padded and formatted by the engine).
    m_record = readRow(m_row);
    notify([](DataLink& link) { link.recordChanged(); });
}

void RecordView::cancel() {
    // Must come before dropPending, which changes the state that tells whether a lock is held.
    // While browsing, cancel does nothing.
    if (m_state == State::Editing) unlockRow(m_row);
    if (m_state == State::Editing || m_state == State::Inserting) dropPending();
}

void RecordView::dropPending() {
    m_state = State::Browsing;
    m_modified = false;
    resyncFlags();
    notify([](DataLink& link) { link.stateChanged(); });
    // After an abandoned insert this shows the last stored row, not the one that was current
    // before append.
    m_record = m_row >= 0 ? readRow(m_row) : blankRecord();
    notify([](DataLink& link) { link.recordChanged(); });
}

void RecordView::remove() {
    requireOpen();
    // The record was never stored, so removing it means giving up the insert.
    if (m_state == State::Inserting) {
        cancel();
        return;
    }
    if (sourceRowCount() == 0) fail(kEmptyMessage);
    if (readOnly()) fail(kReadOnlyMessage);
    const bool wasEditing = m_state == State::Editing;
    // The flag tells the hook that edit has already locked the row.
    removeRow(m_row, wasEditing);
    m_state = State::Browsing;
    m_modified = false;
    const int count = sourceRowCount();
    // The row number is kept where possible: removing row 2 of five shows the former row 3,
    // removing row 4 falls back to row 3, and removing the only row gives -1 and a blank record.
    goToRow(m_row < count ? m_row : count - 1);
    resyncFlags();
    if (wasEditing) notify([](DataLink& link) { link.stateChanged(); });
    notify([](DataLink& link) { link.recordChanged(); });
}

// ---- completing a pending change ----

void RecordView::completePendingChange() {
    if (m_state != State::Editing && m_state != State::Inserting) return;
    writePendingText();
    // Tested after the links have written, because their text can be the first modification. An
    // untouched edit is not rewritten, and an untouched insert adds no row.
    if (m_modified)
        storePending();
    else
        cancel();
}

void RecordView::writePendingText() {
    notify([](DataLink& link) { link.updateRecord(); });
}

// ---- helpers ----

void RecordView::goToRow(int row) {
    // Read into a local first, so a failed read leaves the old row and record together.
    dbase::Record record = row >= 0 ? readRow(row) : blankRecord();
    m_row = row;
    m_record = std::move(record);
}

// Both flags are set only for an empty source; on any row, even the first or last, they are
// cleared.
void RecordView::resyncFlags() { m_eof = m_bof = sourceRowCount() == 0; }

void RecordView::requireOpen() const {
    if (!isOpen()) fail(kClosedMessage);
}

void RecordView::requireEditing() const {
    if (m_state != State::Editing && m_state != State::Inserting) fail(kNotEditingMessage);
}

void RecordView::fail(const std::string& message) const {
    throw ViewError(m_name + ": " + message);
}

void RecordView::notify(const std::function<void(DataLink&)>& tell) {
    // Every change of state, row or record is told: the links find the row as stated.
    FILMOTECA_INVARIANT(
        m_state == State::Closed
            ? m_row == -1
            : (sourceRowCount() == 0 ? m_row == -1 : m_row >= 0 && m_row < sourceRowCount()));
    // The list is a copy, and each link is looked up again before its call, because an earlier
    // link may have unbound it in the same round.
    for (DataLink* link : m_dataSource.linksInNotificationOrder())
        if (m_dataSource.isBound(link)) tell(*link);
}

// ---- default write hooks: a source that cannot be changed ----

dbase::Record RecordView::lockRow(int) { fail(kReadOnlyMessage); }
// Nothing to release: the default lockRow throws, so no lock is ever taken.
void RecordView::unlockRow(int) noexcept {}
void RecordView::rewriteRow(int, const dbase::Record&) { fail(kReadOnlyMessage); }
int RecordView::appendRow(const dbase::Record&) { fail(kReadOnlyMessage); }
void RecordView::removeRow(int, bool) { fail(kReadOnlyMessage); }

}  // namespace catalogue
