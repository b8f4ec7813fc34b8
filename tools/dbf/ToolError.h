#pragma once

#include <stdexcept>
#include <string>

namespace dbftool {

// A fault the tool found itself (a bad value, a record number out of range, a damaged header).
// The message is the text shown to the user; the tool exits with status 1.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace dbftool
