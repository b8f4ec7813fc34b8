#pragma once

#include <string>
#include <string_view>

#include "catalogue/DataSource.h"
#include "platform/dbase/FieldInfo.h"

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
// locate() and a filter change on an open table do this first; close() never does.
//
// Messages raised by the view itself are prefixed with its component name and ": "
// ("Table2: Não é possível realizar esta operação em um arquivo fechado"); the engine's
// messages (missing files, locks, condition syntax) and field messages carry no prefix.
// Every failing operation leaves the view in a sound state and loses nothing already stored.
class RecordView {
public:
    enum class State { Closed, Browsing, Editing, Inserting };

    virtual ~RecordView() = default;

    const std::string& name() const;  // component name: "Table2", "Query1"
    DataSource& dataSource();
    virtual bool readOnly() const = 0;

    void open();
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
    std::string fieldText(std::string_view field) const;
    double fieldNumber(std::string_view field) const;
    void setFieldText(std::string_view field, const std::string& value);
    void setFieldNumber(std::string_view field, double value);
    bool modified() const;
    // The field's descriptor (width, numeric or not), for bound controls.
    dbase::FieldInfo fieldInfo(std::string_view field) const;

    void edit();
    void append();
    void post();
    void cancel();
    void remove();  // the platform's Delete

    // For data-bound lists: the view's records by row (0-based, in the view's order).
    int rowCount() const;    // 0 when closed; the record being inserted is not counted
    int currentRow() const;  // -1 when closed or empty
    // A field of any row, without moving (painting rows in sight).
    std::string rowText(int row, std::string_view field) const;
    // Completes a pending change, then makes `row` current (a press on a list row).
    void moveToRow(int row);
    // Completes a pending change, then makes the first row whose field equals `value`
    // exactly current. Returns false, without moving, when there is none.
    bool locate(std::string_view field, const std::string& value);

protected:
    // Implementation is the concern of catalogue/RecordView.cpp and its subclasses.
    explicit RecordView(std::string name, std::string dataSourceName);
};

}  // namespace catalogue
