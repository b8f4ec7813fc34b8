#pragma once

#include <cstddef>
#include <string_view>

// Lexical rules shared by the filter conditions and the local SQL statement.
namespace dbase::sqltext {

// Blanks that may stand between two tokens.
inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A character of a field, table or alias name, or of a keyword.
inline bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Names and keywords are equal without regard to the case of ASCII letters; other bytes must
// match exactly.
inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace dbase::sqltext
