#pragma once

#include <stdexcept>
#include <string>

namespace dbase {

// The engine's one error type. Its message is the text the user sees: it names the file
// (and, where it helps, the field or the place in a condition) and says what is wrong.
// The record views show it unchanged, without a component prefix.
class DbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace dbase
