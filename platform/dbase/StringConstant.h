#pragma once

#include <string>
#include <string_view>

namespace dbase {

// `value` written as a condition's string constant: in apostrophes, every apostrophe inside
// doubled, so the value is compared whole whatever characters it holds ("O'Hara" gives
// 'O''Hara').
inline std::string stringConstant(std::string_view value) {
    std::string constant = "'";
    for (char c : value) {
        constant += c;
        if (c == '\'') constant += '\'';
    }
    constant += '\'';
    return constant;
}

}  // namespace dbase
