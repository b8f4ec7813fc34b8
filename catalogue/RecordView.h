#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/DataSource.h"
#include "platform/dbase/FieldInfo.h"
#include "platform/dbase/Record.h"

namespace catalogue {

// A record view: an open table or query with a current record (Table1 ... Table6,
// Query1 ... Query4). Every read and write of the catalogue goes through one.
//
// States and the moves between them:
//
//            open()                 edit() [non-empty]           post() / cancel()
//   Closed ---------> Browsing ----------------------> Editing ------------------> Browsing
//     ^                  |  \        append(), edit() [empty]                         ^
//     |   close()        |   `-------------------------> Inserting --post()/cancel()--'
//     `------------------+-- (from any state: drops pending changes, no message)    remove()
//
// "Completing a pending change": when editing or inserting, the bound controls write their
// pending text (DataLink::updateRecord), then the record is posted if modified and cancelled
// otherwise. first(), next(), last(), append(), edit() on a non-empty view, moveToRow(),
// locate() and a filter change on an open table do this first; close() never does. When a
// control refuses (its updateRecord throws) or the post fails, nothing moves and the view stays
// editing or inserting with everything assigned so far.
//
// The flags: open() and first() put Bof on and Eof on exactly when the view is empty. next()
// clears Bof; at the last record it sets Eof and stays, and once Eof is set it does nothing until
// something else moves the view. last() sets Eof. append() (and edit() on an empty view) keeps
// Eof on while inserting. post(), cancel(), remove(), moveToRow() and a successful locate()
// clear both flags, unless the view is left empty, when both are on. A closed view reports both.
//
// Where the view stands: append() goes to the end (after a cancel the last record is current);
// a posted new record becomes current and stays in the view until it is reopened or its filter
// changes, even when it does not match the filter; after remove() the record that followed the
// removed one is current, or the one before it when the last record was removed.
//
// Notifications, always to the data source's links in notification order (last bound first):
// viewOpened() after open(), once the first record is current (a link may move the view from
// there: that is an ordinary move); viewClosed() after close(), and nothing else for it;
// stateChanged() whenever browsing, editing and inserting change into one another;
// recordChanged() after every move, re-read, post, cancel and remove; fieldChanged(i) after an
// assignment. A link that moves the view, or unbinds itself, while being told is safe: the
// links are taken before the round starts and a link unbound meanwhile is skipped.
//
// Messages raised by the view itself are prefixed with its component name and ": "
// ("Table2: Não é possível realizar esta operação em um arquivo fechado"); the engine's
// messages (missing files, locks, condition syntax) and field messages carry no prefix.
// Every failing operation leaves the view in a sound state and loses nothing already stored.
class RecordView {
public:
    enum class State { Closed, Browsing, Editing, Inserting };

    RecordView(const RecordView&) = delete;
    RecordView& operator=(const RecordView&) = delete;
    virtual ~RecordView() = default;

    const std::string& name() const;  // component name: "Table2", "Query1"
    DataSource& dataSource();
    virtual bool readOnly() const = 0;

    // Nothing if already open. A failure (missing file, bad condition) leaves the view closed
    // and propagates the engine's error.
    void open();
    // Nothing if already closed. Drops a pending edit or new record without a message.
    void close();
    bool isOpen() const;
    State state() const;

    void first();
    void next();
    void last();
    bool eof() const;
    bool bof() const;

    // Field by name (case-insensitive, first match). A blank record or an empty view reads
    // "" and 0. Assignments only while editing or inserting; they set the modified flag.
    // An unknown name, or any name on a closed view: ViewError "Campo 'XYZ' não encontrado".
    // Numeric fields read as their number in plain form ("12"); a text assigned to one must be
    // a number (or blank, which clears it), and a number assigned to a non-numeric field is
    // refused: both throw ConversionError and store nothing. Character fields are cut to their
    // width without a message.
    std::string fieldText(std::string_view field) const;
    double fieldNumber(std::string_view field) const;
    void setFieldText(std::string_view field, const std::string& value);
    void setFieldNumber(std::string_view field, double value);
    bool modified() const;
    // The field's descriptor (width, numeric or not), for bound controls.
    dbase::FieldInfo fieldInfo(std::string_view field) const;
    // The open view's fields in field order (empty when closed).
    const std::vector<dbase::FieldInfo>& fields() const;
    // Index of a field in field order, -1 when the view lacks it or is closed.
    int fieldIndex(std::string_view field) const;

    void edit();
    void append();
    void post();
    // Drops the pending edit or new record; nothing while browsing or closed.
    void cancel();
    void remove();  // the platform's Delete

    // Completes a pending change without moving, as a move would before it moves: the bound
    // controls write their pending text, then a modified record is posted and an unmodified one
    // dropped. Nothing while browsing or closed. The window calls it before it closes a view
    // itself, so that typing is never dropped by a close (close() keeps dropping it). When a
    // control refuses or the post fails, the error propagates and the view stays editing or
    // inserting with everything assigned so far.
    void completePendingChange();

    // For data-bound lists: the view's records by row (0-based, in the view's order).
    int rowCount() const;    // 0 when closed; the record being inserted is not counted
    int currentRow() const;  // -1 when closed or empty
    // A field of any row, without moving (painting rows in sight). The current row shows the
    // record being edited; a row out of range reads "".
    std::string rowText(int row, std::string_view field) const;
    // The same by the field's index (fieldIndex), for a walk over many rows; an index out of
    // range, or a closed view, reads "".
    std::string rowText(int row, int field) const;
    // The first row whose field, as rowText() reads it, satisfies `matches`; -1 when none.
    // Text fields are looked at in place, without a copy per row (the incremental search of
    // a list over every film).
    int findRow(std::string_view field, const std::function<bool(std::string_view)>& matches) const;
    // Completes a pending change, then makes `row` current (a press on a list row). A row out
    // of range (after the pending change was completed) moves nothing.
    void moveToRow(int row);
    // Completes a pending change, then makes the first row whose field equals `value`
    // exactly current. Returns false, without moving, when there is none.
    bool locate(std::string_view field, const std::string& value);

protected:
    RecordView(std::string name, std::string dataSourceName);

    // The source under the view, implemented by TableView and QueryView. The base class keeps
    // the state, the flags, the current row and the record buffer; the source keeps the rows.
    //
    // Opens the source and builds its rows. Throws (leaving the source closed) on failure.
    virtual void openSource() = 0;
    // Releases the source; a table starts the writeback of what it wrote. Called with any
    // pending change already dropped and the view already marked closed; an error it throws
    // reaches the caller of close() after the links have been told.
    virtual void closeSource() = 0;
    virtual const std::vector<dbase::FieldInfo>& sourceFields() const = 0;
    virtual int sourceRowCount() const = 0;
    virtual dbase::Record readRow(int row) const = 0;
    virtual std::string readRowField(int row, int field) const = 0;
    // The first row of [from, to) whose stored field (as readRowField reads it) satisfies
    // `matches`; -1 when none. By default one readRowField per row; a table searches its
    // records' bytes in place.
    virtual int findSourceRow(int from, int to, int field,
                              const std::function<bool(std::string_view)>& matches) const;
    virtual dbase::Record blankRecord() const = 0;

    // Writes, for sources that can be changed (readOnly() false). Every one either succeeds or
    // throws leaving the stored data and the rows as they were.
    //
    // Locks `row`'s record for writing and returns it freshly read from the file.
    virtual dbase::Record lockRow(int row);
    // Releases the lock taken by lockRow. Must not throw.
    virtual void unlockRow(int row) noexcept;
    // Rewrites `row` with `record` and releases its lock.
    virtual void rewriteRow(int row, const dbase::Record& record);
    // Stores a new record at the end of the source and adds a row for it; returns the row.
    virtual int appendRow(const dbase::Record& record);
    // Removes `row`'s record from the file and the row from the view. `lockedByEdit`: lockRow
    // holds its lock (the view was editing it); the lock is released either way on success.
    // Otherwise the record is locked for the removal, so one being edited elsewhere stays.
    virtual void removeRow(int row, bool lockedByEdit);

    // For a source whose rows change while open (a filter change): complete a pending change,
    // let `rebuild` replace the rows, then go to the first record as open() does. The pending
    // change is completed before `rebuild` runs; when `rebuild` throws, the view keeps its rows
    // and position. Closed view: ViewError (closed message).
    void changeRows(const std::function<void()>& rebuild);

    // Messages raised by the view itself, with its prefix.
    [[noreturn]] void fail(const std::string& message) const;
    // ViewError with the closed message unless open.
    void requireOpen() const;

private:
    void requireEditing() const;
    // The field's index; throws the field-not-found error.
    int requireField(std::string_view field) const;
    void writePendingText();
    void storePending();
    void dropPending();
    void startInserting();
    void goToRow(int row);
    void resyncFlags();
    void assign(int field, std::string stored);
    void notify(const std::function<void(DataLink&)>& tell);

    std::string m_name;
    DataSource m_dataSource;
    State m_state = State::Closed;
    bool m_eof = true;
    bool m_bof = true;
    bool m_modified = false;
    // The current row. INVARIANT (checked whenever the links are told): -1 when closed or
    // empty, else a row of the source (while inserting, the last one).
    int m_row = -1;
    // The current record while browsing; the record being edited or inserted otherwise.
    dbase::Record m_record;
};

}  // namespace catalogue
