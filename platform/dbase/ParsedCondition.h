#pragma once

#include <string>

#include "platform/dbase/Condition.h"
#include "platform/dbase/ConditionTree.h"

namespace dbase {

// A condition as Condition::parse returns it: its text and its parsed shape, ready to be bound
// to any table's fields. Immutable, so one instance may serve several tables.
class ParsedCondition : public Condition {
public:
    ParsedCondition(std::string text, ConditionNode tree)
        : m_text(std::move(text)), m_tree(std::move(tree)) {}

    const std::string& text() const override { return m_text; }
    std::unique_ptr<Bound> bind(const std::vector<FieldInfo>& fields) const override;

private:
    std::string m_text;
    ConditionNode m_tree;
};

}  // namespace dbase
