#pragma once

#include <string>

#include "catalogue/RecordView.h"

namespace catalogue {

// A read-only snapshot of a local SQL statement (Query1 ... Query4), computed when it opens
// and never refreshed until it is closed and opened again.
class QueryView : public RecordView {
public:
    QueryView(std::string componentName, std::string dataSourceName, std::string dir,
              std::string sql);

    bool readOnly() const override { return true; }
};

}  // namespace catalogue
