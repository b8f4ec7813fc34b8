#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbase/Condition.h"
#include "platform/dbase/ConditionTree.h"

namespace dbase {

// A parsed condition whose field names are resolved to field indices of one table.
//
// Equality follows the dBASE engines: character values are compared as fixed-width columns, so
// trailing blanks never count. The constant loses its trailing blanks here, and a field value
// is compared without its own ('Ana ' finds "Ana", and ' ' or '' finds an empty field).
// Everything else is byte for byte on the Windows-1252 text: case and accents count, and '*'
// and '%' are plain characters.
class BoundCondition : public Condition::Bound {
public:
    // Throws DbfError naming the first field of `tree` that `fields` lacks.
    BoundCondition(const ConditionNode& tree, const std::vector<FieldInfo>& fields);

    bool matches(const std::function<std::string_view(int)>& fieldValue) const override;
    std::optional<std::pair<int, std::string>> singleEquality() const override;
    std::optional<std::vector<std::pair<int, std::string>>> equalities() const override;

private:
    struct Node {
        ConditionNode::Kind kind = ConditionNode::Kind::Equal;
        int field = -1;
        std::string value;
        std::vector<Node> children;
    };

    static Node bindNode(const ConditionNode& node, const std::vector<FieldInfo>& fields);
    // Adds the terms of `node` to `terms`; false when it holds an 'and'.
    static bool collectEqualities(const Node& node,
                                  std::vector<std::pair<int, std::string>>& terms);
    static bool evaluate(const Node& node, const std::function<std::string_view(int)>& fieldValue);

    Node m_root;
};

}  // namespace dbase
