#pragma once

#include <string>
#include <vector>

namespace dbase {

// The parsed shape of a filter condition, before its field names meet a table.
//
// Parentheses leave no node of their own, and a chain of one operator is one node with a child
// per term ("a or b or c" is Or[a, b, c]), so thousands of terms make a wide node, not a deep
// one. Depth comes only from parentheses, which the parser bounds.
struct ConditionNode {
    enum class Kind { Equal, Or, And };

    Kind kind = Kind::Equal;
    std::string field;                    // Equal: the field name as written
    std::string value;                    // Equal: the constant, apostrophes undoubled
    std::vector<ConditionNode> children;  // Or, And: two or more terms
};

}  // namespace dbase
