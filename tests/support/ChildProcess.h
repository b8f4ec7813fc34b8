#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

// A child process the test talks to while it runs: its stdin and stdout are pipes, its
// stderr goes to a file (in a temporary folder of its own) read after it ends. The destructor kills
// and reaps it if still there.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // One line of the child's stdout, without its newline ("" at end of output).
    std::string readLine();
    // Ends the child's input: a child blocked reading stdin goes on.
    void closeInput();
    void kill(int signal);
    // Waits for the end. Returns the exit status, or -signal when a signal ended it.
    int wait();
    // The rest of stdout and all of stderr, once wait() returned.
    std::string remainingOutput();
    std::string errorOutput() const;

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    testsupport::TempDir m_errDir;
    std::string m_errPath;
};
