#pragma once

#include <ostream>

namespace dbftool {

// The whole tool: picks the command named by argv[1], checks the number of its arguments, runs
// it and turns what it throws into the exit status: 0 done, 1 a fault (the message on `err`),
// 2 a wrong command line (the message and the usage text on `err`).
int runTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace dbftool
