/*
 * Spawns a program directly, waits for it to end and returns its exit status with all it wrote.
 * Output goes to files rather than pipes, so a child that writes a lot cannot block on a full pipe
 * while the parent sits in waitpid. runPython only puts the interpreter's arguments in front and
 * goes the same way.
 */
#include "tests/support/ProcessRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/support/TableBuilder.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace testsupport {

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args) {
    const TempDir capture;
    const std::string outPath = capture.file("out");
    const std::string errPath = capture.file("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child only, as its descriptor 1; the parent's own stdout is untouched.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProcessResult result;
    // posix_spawn returns an error number instead of setting errno. There is no child to wait for
    // then, and out and err stay empty.
    if (failed != 0) {
        result.exitCode = 127;
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after waitpid, when the child has finished writing.
    result.out = readFileBytes(outPath);
    result.err = readFileBytes(errPath);
    return result;
}

ProcessResult runPython(const std::string& script, const std::vector<std::string>& args) {
    std::vector<std::string> all{"-c", script};
    all.insert(all.end(), args.begin(), args.end());
    return runProcess("/usr/bin/python3", all);
}

}  // namespace testsupport
