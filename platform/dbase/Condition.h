#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace dbase {

// A parsed filter condition: comparisons of a field with a string constant by '=', joined by
// 'or' and 'and', grouped in parentheses; keywords in any case; field names without regard
// to case. Constants are quoted with apostrophes, an apostrophe inside written twice. A value
// is compared whole, byte for byte on its Windows-1252 text ('*' and '%' are plain characters).
//
// Field names are resolved against a table when it is selected from (Table::select), so
// an unknown field fails there, not here.
class Condition {
public:
    // Throws DbfError naming the place where the text stops making sense.
    static std::shared_ptr<const Condition> parse(std::string_view text);

    virtual ~Condition() = default;
    virtual const std::string& text() const = 0;
};

}  // namespace dbase
