/*
 * Runs a program as a child process whose stdin and stdout are pipes held by the test. The
 * constructor forks and executes it, readLine() and closeInput() drive it while it runs, and
 * wait() reaps it before the rest of its output is read. m_pid doubles as the state: wait() sets
 * it to -1, so the destructor kills and reaps only a child nobody waited for.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args) {
    m_errPath = m_errDir.file("stderr");
    const int errFd = ::open(m_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (errFd < 0) throw std::runtime_error("cannot make " + m_errPath);
    int in[2], out[2];
    // Close-on-exec keeps the spare pipe ends out of the program; the dup2 copies on 0, 1 and 2
    // lose the flag and stay open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(errFd, 2);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    close(errFd);
    close(in[0]);
    // While the parent held this write end, reading m_out would never reach end of output.
    close(out[1]);
    m_in = in[1];
    m_out = out[0];
    if (m_pid < 0) throw std::runtime_error("fork failed");
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_in >= 0) close(m_in);
    if (m_out >= 0) close(m_out);
}

std::string ChildProcess::readLine() {
    std::string line;
    char c = 0;
    while (read(m_out, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

void ChildProcess::closeInput() {
    if (m_in >= 0) close(m_in);
    m_in = -1;
}

void ChildProcess::kill(int signal) { ::kill(m_pid, signal); }

int ChildProcess::wait() {
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    // Exit status 3 gives 3, SIGKILL gives -9.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string ChildProcess::remainingOutput() {
    std::string rest;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(m_out, buffer, sizeof buffer)) > 0)
        rest.append(buffer, static_cast<size_t>(n));
    return rest;
}

std::string ChildProcess::errorOutput() const {
    std::ifstream in(m_errPath);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
