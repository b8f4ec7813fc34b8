#pragma once

#include <string>
#include <vector>

#include "platform/dbase/Record.h"
#include "platform/dbase/Table.h"

namespace dbftool {

// The FIELD=VALUE arguments of `append` and `set`, checked against a table before anything is
// written: every field must exist (case-insensitive), appear once, and take its value
// (toRecordValue). A malformed argument is a UsageError, the rest ToolError.
class FieldAssignments {
public:
    FieldAssignments(const dbase::Table& table, const std::vector<std::string>& arguments);

    // Puts the assigned values into `record`, leaving the other fields as they are.
    void applyTo(dbase::Record& record) const;

private:
    struct Assignment {
        int field;
        std::string value;  // in the engine's form
    };
    std::vector<Assignment> m_assignments;
};

}  // namespace dbftool
