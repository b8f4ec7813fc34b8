#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbase/FieldInfo.h"

namespace dbase {

// A parsed filter condition: comparisons of a field with a string constant by '=', joined by
// 'or' and 'and', grouped in parentheses; keywords in any case; field names without regard
// to case. Constants are quoted with apostrophes, an apostrophe inside written twice. A value
// is compared whole, byte for byte on its Windows-1252 text ('*' and '%' are plain characters).
//
// Field names are resolved against a table's fields by bind(), so an unknown field fails when
// the condition is applied to a table (Table::select), not when it is parsed.
class Condition {
public:
    // Throws DbfError naming the place where the text stops making sense.
    static std::shared_ptr<const Condition> parse(std::string_view text);

    virtual ~Condition() = default;
    virtual const std::string& text() const = 0;

    // A condition with its field names resolved against one table's fields.
    class Bound {
    public:
        virtual ~Bound() = default;
        // fieldValue(i) is field i of the record under test, in the Record text form.
        virtual bool matches(const std::function<std::string_view(int)>& fieldValue) const = 0;
        // When the whole condition is one equality FIELD = 'value': that field's index and
        // the value (Windows-1252), so the table can answer from a hash; else nullopt.
        virtual std::optional<std::pair<int, std::string>> singleEquality() const = 0;
        // When the whole condition is one equality or equalities joined by 'or' (in any
        // parentheses): each term's field index and value, in the order written, so the table
        // can answer from its hashes; else nullopt. By default singleEquality()'s one term.
        virtual std::optional<std::vector<std::pair<int, std::string>>> equalities() const {
            auto single = singleEquality();
            if (!single) return std::nullopt;
            return std::vector<std::pair<int, std::string>>{std::move(*single)};
        }
    };
    // Throws DbfError naming an unknown field.
    virtual std::unique_ptr<Bound> bind(const std::vector<FieldInfo>& fields) const = 0;
};

}  // namespace dbase
