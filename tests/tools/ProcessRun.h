#pragma once

#include <string>
#include <vector>

#include "tests/tools/ScratchDir.h"

// What a finished child process left: its exit status (-1 when it did not exit normally)
// and everything it wrote.
struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `args` and waits for it, capturing stdout and stderr.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args);

// Runs the filmoteca-dbf tool under test.
ProcessResult runTool(const std::vector<std::string>& args);

// Runs /usr/bin/python3 -c `script` with `args`; exitCode 127 when there is no such python.
ProcessResult runPython(const std::string& script, const std::vector<std::string>& args);
