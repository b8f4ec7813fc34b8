#pragma once

#include <string>
#include <vector>

// The tests' one way to run another program: its arguments are handed over as they are (no
// shell, so no quoting to get wrong), its output captured in files of a temporary folder.
namespace testsupport {

// What a finished child process left: its exit status (-1 when it did not exit normally)
// and everything it wrote.
struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `args` and waits for it, capturing stdout and stderr. exitCode 127 when
// the program cannot be started.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args);

// Runs /usr/bin/python3 -c `script` with `args` (sys.argv[1:]); exitCode 127 when there is no
// such python.
ProcessResult runPython(const std::string& script, const std::vector<std::string>& args);

}  // namespace testsupport
