#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/RecordView.h"
#include "platform/dbase/Table.h"

namespace catalogue {

// A view of one table file (Table1 ... Table6), in stored order, restricted by its filter
// condition while the filter switch is on. The condition and the switch survive close and open.
//
// The file is opened shared at open() and released at close(). Edit locks the record being
// edited in the file until it is posted, cancelled or the view is closed; remove() locks the
// record for the moment it is marked deleted.
class TableView : public RecordView {
public:
    // `fileName` relative to `dir` (the working directory), e.g. "Filme.DBF".
    TableView(std::string componentName, std::string dataSourceName, std::string dir,
              std::string fileName, bool filtered);
    ~TableView() override;

    bool readOnly() const override { return false; }
    const std::string& fileName() const { return m_fileName; }

    // On an open table: complete a pending change, apply or lift the condition, go to the
    // first record. On a closed table: only stored. On an open table whose stored condition
    // no longer parses (see setFilter) the engine's error propagates and nothing changes.
    void setFiltered(bool on);
    bool filtered() const;
    // On a closed table: only stored, parsed at the next open. On an open table: complete a
    // pending change, parse and apply at once. A condition that fails to parse stays stored
    // and makes every later open fail until it is replaced; on an open table the view then
    // keeps its records and position, and the engine's error propagates. A refused pending
    // change (a bound control's conversion error, a failed post) stores nothing.
    void setFilter(const std::string& condition);
    const std::string& filter() const;

    // The highest value of a numeric field over every live record of the file, whatever the
    // filter, including records another process stored since the view opened (0 when the file
    // holds none). Closed table: ViewError (closed message); unknown field: the field message.
    double highestNumber(std::string_view field) const;

    // Only on a closed table: removes every record of its file. Refused, with the view's own
    // message, while this view or any other Table of the same file in this process is open
    // (the engine knows: dbase::Table::isOpen);
    // the engine refuses (its own message) when another process holds a lock on the file.
    void emptyTable();

    // Keeps other programs from writing this table's file until the hold goes, across closes
    // and opens of this view, which meanwhile cost no look at the file (dbase::Table::Hold).
    // Only on an open table (closed message otherwise); another program holding a lock on the
    // file refuses it with the engine's message.
    std::unique_ptr<dbase::Table::Hold> holdAgainstOtherWriters();

    // Waits until what was written through this file is on the disk (closing only starts the
    // writeback). Closed table: ViewError (closed message).
    void flush();

protected:
    void openSource() override;
    void closeSource() override;
    const std::vector<dbase::FieldInfo>& sourceFields() const override;
    int sourceRowCount() const override;
    dbase::Record readRow(int row) const override;
    std::string readRowField(int row, int field) const override;
    int findSourceRow(int from, int to, int field,
                      const std::function<bool(std::string_view)>& matches) const override;
    dbase::Record blankRecord() const override;

    dbase::Record lockRow(int row) override;
    void unlockRow(int row) noexcept override;
    void rewriteRow(int row, const dbase::Record& record) override;
    int appendRow(const dbase::Record& record) override;
    void removeRow(int row, bool lockedByEdit) override;

private:
    std::string path() const;
    // The live records that the view shows, with `conditionText` applied when `on`.
    std::vector<dbase::RecNo> selectRows(const std::string& conditionText, bool on) const;

    std::string m_dir;
    std::string m_fileName;
    bool m_filtered;
    std::string m_filterText;
    std::unique_ptr<dbase::Table> m_table;  // set exactly while open
    std::vector<dbase::RecNo> m_rows;       // the records in view order
};

}  // namespace catalogue
