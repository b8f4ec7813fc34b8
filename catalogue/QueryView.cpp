/*
 * Runs the statement once on opening and serves rows from the stored result, so later changes to
 * the files do not show. The write hooks stay the refusing defaults of RecordView.
 */
#include "catalogue/QueryView.h"

#include <utility>

namespace catalogue {

QueryView::QueryView(std::string componentName, std::string dataSourceName, std::string dir,
                     std::string sql)
    : RecordView(std::move(componentName), std::move(dataSourceName)),
      m_dir(std::move(dir)),
      m_sql(std::move(sql)) {}

void QueryView::openSource() { m_result = dbase::runQuery(m_dir.empty() ? "." : m_dir, m_sql); }

void QueryView::closeSource() { m_result = {}; }

const std::vector<dbase::FieldInfo>& QueryView::sourceFields() const { return m_result.fields; }

int QueryView::sourceRowCount() const { return int(m_result.rows.size()); }

dbase::Record QueryView::readRow(int row) const { return m_result.rows[size_t(row)]; }

std::string QueryView::readRowField(int row, int field) const {
    const std::vector<std::string>& values = m_result.rows[size_t(row)].values;
    // A row with fewer values than fields reads as empty text in the missing ones.
    return size_t(field) < values.size() ? values[size_t(field)] : std::string();
}

dbase::Record QueryView::blankRecord() const {
    dbase::Record blank;
    // One empty value per field lets callers index by field even without rows.
    blank.values.resize(m_result.fields.size());
    return blank;
}

}  // namespace catalogue
