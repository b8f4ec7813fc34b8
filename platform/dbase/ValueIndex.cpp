#include "platform/dbase/ValueIndex.h"

#include <algorithm>

namespace dbase {

const std::vector<RecNo>& ValueIndex::find(const std::string& value) const {
    static const std::vector<RecNo> none;
    const auto it = m_groups.find(value);
    return it == m_groups.end() ? none : it->second;
}

void ValueIndex::add(const std::string& value, RecNo recno) {
    auto& group = m_groups[value];
    // Appends come last; a rewrite that changes the value lands in its place.
    if (group.empty() || group.back() < recno) {
        group.push_back(recno);
    } else {
        group.insert(std::lower_bound(group.begin(), group.end(), recno), recno);
    }
}

void ValueIndex::remove(const std::string& value, RecNo recno) {
    const auto it = m_groups.find(value);
    if (it == m_groups.end()) return;
    auto& group = it->second;
    const auto at = std::lower_bound(group.begin(), group.end(), recno);
    if (at != group.end() && *at == recno) group.erase(at);
    if (group.empty()) m_groups.erase(it);
}

}  // namespace dbase
