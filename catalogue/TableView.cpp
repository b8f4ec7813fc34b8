#include "catalogue/TableView.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <utility>

#include "catalogue/FieldConversion.h"
#include "platform/dbase/Condition.h"

namespace catalogue {

namespace {

// The folder by its canonical path, when it has one: a table named by its canonical path is
// known to the engine's cache at once on every reopen (one fstat, or none while held), where
// a relative or linked name is looked up again each time. Naming the same folder, it changes
// nothing else.
std::string canonicalFolder(const std::string& dir) {
    std::error_code error;
    const std::filesystem::path canonical =
        std::filesystem::canonical(dir.empty() ? "." : dir, error);
    return error ? dir : canonical.string();
}

}  // namespace

TableView::TableView(std::string componentName, std::string dataSourceName, std::string dir,
                     std::string fileName, bool filtered)
    : RecordView(std::move(componentName), std::move(dataSourceName)),
      m_dir(canonicalFolder(dir)),
      m_fileName(std::move(fileName)),
      m_filtered(filtered) {}

TableView::~TableView() {
    // The base class can no longer reach closeSource(); release the file here. Nothing pending
    // is stored, as with close().
    m_table.reset();
}

std::string TableView::path() const {
    if (m_dir.empty()) return m_fileName;
    return m_dir + "/" + m_fileName;
}

bool TableView::filtered() const { return m_filtered; }
const std::string& TableView::filter() const { return m_filterText; }

std::vector<dbase::RecNo> TableView::selectRows(const std::string& conditionText, bool on) const {
    std::shared_ptr<const dbase::Condition> condition;
    if (!conditionText.empty()) condition = dbase::Condition::parse(conditionText);
    return m_table->select(on ? condition.get() : nullptr);
}

void TableView::setFiltered(bool on) {
    if (!isOpen()) {
        m_filtered = on;
        return;
    }
    changeRows([&] {
        m_rows = selectRows(m_filterText, on);
        m_filtered = on;
    });
}

void TableView::setFilter(const std::string& condition) {
    if (!isOpen()) {
        m_filterText = condition;
        return;
    }
    changeRows([&] {
        m_filterText = condition;
        m_rows = selectRows(m_filterText, m_filtered);
    });
}

double TableView::highestNumber(std::string_view field) const {
    requireOpen();
    const dbase::FieldInfo info = fieldInfo(field);
    const int index = fieldIndex(field);
    // Every live record, not only the filtered rows: a number handed out must be free in the
    // whole file. The selection first picks up what other processes stored since.
    double highest = 0;
    for (const dbase::RecNo recno : m_table->select(nullptr))
        highest =
            std::max(highest, fieldconversion::toNumber(info, m_table->readField(recno, index)));
    return highest;
}

void TableView::emptyTable() {
    if (isOpen() || dbase::Table::isOpen(path()))
        fail("Não é possível esvaziar a tabela '" + m_fileName + "' enquanto ela estiver aberta");
    dbase::Table::emptyFile(path());
}

// ---- the source ----

void TableView::openSource() {
    m_table = dbase::Table::open(path());
    try {
        m_rows = selectRows(m_filterText, m_filtered);
    } catch (...) {
        m_table.reset();
        m_rows.clear();
        throw;
    }
}

void TableView::closeSource() {
    m_rows.clear();
    // Every write is with the system when it returns, so a crash of the program loses nothing;
    // closing starts the writeback of what this view wrote, and the wait for the disk comes with
    // flush() and the end of the program. Waiting here would make a loop that opens, appends
    // and closes (the name-list rebuild) wait for the disk at every name.
    m_table.reset();
}

std::unique_ptr<dbase::Table::Hold> TableView::holdAgainstOtherWriters() {
    requireOpen();
    return m_table->holdAgainstOtherWriters();
}

void TableView::flush() {
    requireOpen();
    m_table->flush();
}

const std::vector<dbase::FieldInfo>& TableView::sourceFields() const { return m_table->fields(); }

int TableView::sourceRowCount() const { return m_table ? int(m_rows.size()) : 0; }

dbase::Record TableView::readRow(int row) const { return m_table->read(m_rows[size_t(row)]); }

std::string TableView::readRowField(int row, int field) const {
    return m_table->readField(m_rows[size_t(row)], field);
}

int TableView::findSourceRow(int from, int to, int field,
                             const std::function<bool(std::string_view)>& matches) const {
    if (from >= to) return -1;
    const std::ptrdiff_t hit = m_table->findFirst(
        std::span<const dbase::RecNo>(m_rows).subspan(size_t(from), size_t(to - from)), field,
        matches);
    return hit < 0 ? -1 : from + int(hit);
}

dbase::Record TableView::blankRecord() const { return m_table->blankRecord(); }

// ---- writes ----

dbase::Record TableView::lockRow(int row) {
    const dbase::RecNo recno = m_rows[size_t(row)];
    m_table->lockRecord(recno);
    try {
        m_table->refresh();
        return m_table->read(recno);
    } catch (...) {
        m_table->unlockRecord(recno);
        throw;
    }
}

void TableView::unlockRow(int row) noexcept {
    // Dropping a lock cannot lose data; a failure here leaves at worst a lock that the file's
    // closing releases.
    try {
        m_table->unlockRecord(m_rows[size_t(row)]);
    } catch (...) {
    }
}

void TableView::rewriteRow(int row, const dbase::Record& record) {
    const dbase::RecNo recno = m_rows[size_t(row)];
    m_table->rewrite(recno, record);
    m_table->unlockRecord(recno);
}

int TableView::appendRow(const dbase::Record& record) {
    const dbase::RecNo recno = m_table->append(record);
    m_rows.push_back(recno);
    return int(m_rows.size()) - 1;
}

void TableView::removeRow(int row, bool lockedByEdit) {
    const dbase::RecNo recno = m_rows[size_t(row)];
    if (!lockedByEdit) m_table->lockRecord(recno);
    try {
        m_table->markDeleted(recno);
    } catch (...) {
        if (!lockedByEdit) m_table->unlockRecord(recno);
        throw;
    }
    m_table->unlockRecord(recno);
    m_rows.erase(m_rows.begin() + row);
}

}  // namespace catalogue
