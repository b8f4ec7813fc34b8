#pragma once

#include <string>
#include <vector>

#include "catalogue/RecordView.h"
#include "platform/dbase/Query.h"

namespace catalogue {

// A read-only snapshot of a local SQL statement (Query1 ... Query4), computed when it opens
// and never refreshed until it is closed and opened again. Edit and Append are refused with
// "<name>: Não é possível modificar um arquivo somente de leitura", and so is Delete on a
// non-empty query.
class QueryView : public RecordView {
public:
    QueryView(std::string componentName, std::string dataSourceName, std::string dir,
              std::string sql);

    bool readOnly() const override { return true; }
    const std::string& sql() const { return m_sql; }

protected:
    void openSource() override;
    void closeSource() override;
    const std::vector<dbase::FieldInfo>& sourceFields() const override;
    int sourceRowCount() const override;
    dbase::Record readRow(int row) const override;
    std::string readRowField(int row, int field) const override;
    dbase::Record blankRecord() const override;

private:
    std::string m_dir;
    std::string m_sql;
    dbase::ResultSet m_result;  // the snapshot, empty while closed
};

}  // namespace catalogue
