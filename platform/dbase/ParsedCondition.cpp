/*
 * Binding builds a new BoundCondition from the parsed tree and the given table's fields.
 */
#include "platform/dbase/ParsedCondition.h"

#include "platform/dbase/BoundCondition.h"

namespace dbase {

std::unique_ptr<Condition::Bound> ParsedCondition::bind(
    const std::vector<FieldInfo>& fields) const {
    return std::make_unique<BoundCondition>(m_tree, fields);
}

}  // namespace dbase
