#pragma once

#include <string>

#include "catalogue/RecordView.h"

namespace catalogue {

// A view of one table file (Table1 ... Table6), in stored order, restricted by its filter
// condition while the filter switch is on. The condition and the switch survive close and open.
class TableView : public RecordView {
public:
    // `fileName` relative to `dir` (the working directory), e.g. "Filme.DBF".
    TableView(std::string componentName, std::string dataSourceName, std::string dir,
              std::string fileName, bool filtered);

    bool readOnly() const override { return false; }

    // On an open table: complete a pending change, apply or lift the condition, go to the
    // first record. On a closed table: only stored.
    void setFiltered(bool on);
    bool filtered() const;
    // On a closed table: only stored, parsed at the next open. On an open table: complete a
    // pending change, parse and apply at once. A condition that fails to parse stays stored
    // and makes every later open fail until it is replaced.
    void setFilter(const std::string& condition);
    const std::string& filter() const;

    // Only on a closed table: removes every record of its file.
    void emptyTable();
};

}  // namespace catalogue
