/*
 * Turns a parsed condition into a tree that holds field indices instead of names, then tests
 * records against it. Binding happens once, in the constructor, so testing a record needs no name
 * lookup and no trimming of constants. The same tree also tells a caller whether the condition is
 * a plain list of equalities, which can be answered without testing record after record.
 */
#include "platform/dbase/BoundCondition.h"

#include "platform/dbase/DbfError.h"
#include "platform/dbase/SqlText.h"

namespace dbase {
namespace {

// Strips spaces only, so a tab or a NUL at the end still counts in a comparison. A text of nothing
// but spaces becomes empty.
std::string_view withoutTrailingBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Names match in any case, and the first match wins when two fields share a name.
int fieldIndexOf(std::string_view name, const std::vector<FieldInfo>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (sqltext::equalsIgnoringCase(fields[i].name, name)) return static_cast<int>(i);
    throw DbfError("Campo não encontrado na condição: " + std::string(name));
}

}  // namespace

BoundCondition::BoundCondition(const ConditionNode& tree, const std::vector<FieldInfo>& fields)
    : m_root(bindNode(tree, fields)) {}

BoundCondition::Node BoundCondition::bindNode(const ConditionNode& node,
                                              const std::vector<FieldInfo>& fields) {
    Node bound;
    bound.kind = node.kind;
    if (node.kind == ConditionNode::Kind::Equal) {
        bound.field = fieldIndexOf(node.field, fields);
        // Trimmed here once; evaluate() trims only the field's side and relies on this.
        bound.value = std::string(withoutTrailingBlanks(node.value));
        return bound;
    }
    bound.children.reserve(node.children.size());
    for (const auto& child : node.children) bound.children.push_back(bindNode(child, fields));
    return bound;
}

bool BoundCondition::matches(const std::function<std::string_view(int)>& fieldValue) const {
    return evaluate(m_root, fieldValue);
}

// Recursion follows the parentheses only (a chain of one operator is a single node), and the
// parser bounds their nesting, so this never runs deep.
bool BoundCondition::evaluate(const Node& node,
                              const std::function<std::string_view(int)>& fieldValue) {
    // Both chains stop at the first child that decides the result, so later fields may not be
    // read.
    switch (node.kind) {
        case ConditionNode::Kind::Equal:
            return withoutTrailingBlanks(fieldValue(node.field)) == node.value;
        case ConditionNode::Kind::Or:
            for (const auto& child : node.children)
                if (evaluate(child, fieldValue)) return true;
            return false;
        case ConditionNode::Kind::And:
            for (const auto& child : node.children)
                if (!evaluate(child, fieldValue)) return false;
            return true;
    }
    return false;
}

std::optional<std::pair<int, std::string>> BoundCondition::singleEquality() const {
    if (m_root.kind != ConditionNode::Kind::Equal) return std::nullopt;
    return std::make_pair(m_root.field, m_root.value);
}

// Terms found before an 'and' stay in the list when this returns false, so the list is usable only
// after true. For "a = 'x' or b = 'y'" it yields both terms in written order; "a = 'x' or (b = 'y'
// and c = 'z')" yields false.
bool BoundCondition::collectEqualities(const Node& node,
                                       std::vector<std::pair<int, std::string>>& terms) {
    switch (node.kind) {
        case ConditionNode::Kind::Equal:
            terms.emplace_back(node.field, node.value);
            return true;
        case ConditionNode::Kind::Or:
            for (const auto& child : node.children)
                if (!collectEqualities(child, terms)) return false;
            return true;
        case ConditionNode::Kind::And:
            return false;
    }
    return false;
}

std::optional<std::vector<std::pair<int, std::string>>> BoundCondition::equalities() const {
    std::vector<std::pair<int, std::string>> terms;
    if (!collectEqualities(m_root, terms)) return std::nullopt;
    return terms;
}

}  // namespace dbase
