#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dbase/Table.h"

namespace dbase {

// The live records of one field, grouped by the field's value (Record text form), each group
// in stored order. Answers an equality condition without a scan; the table keeps it in step
// with every write it makes.
class ValueIndex {
public:
    const std::vector<RecNo>& find(const std::string& value) const;
    // REQUIRES: recno is not yet listed under value.
    void add(const std::string& value, RecNo recno);
    void remove(const std::string& value, RecNo recno);

private:
    std::unordered_map<std::string, std::vector<RecNo>> m_groups;
};

}  // namespace dbase
