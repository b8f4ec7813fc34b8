#pragma once

#include <stdexcept>
#include <string>

namespace dbftool {

// The command line itself is wrong (unknown command, missing or extra arguments). The tool
// prints the message and the usage text on stderr and exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace dbftool
