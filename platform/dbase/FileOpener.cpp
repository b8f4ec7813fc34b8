/*
 * Keeps one process-wide opener, built on first use, which openFile consults at each call, so a
 * replacement affects only later opens.
 */
#include "platform/dbase/FileOpener.h"

#include "platform/dbase/PosixFile.h"

namespace dbase {

namespace {
FileOpenerFunction& opener() {
    static FileOpenerFunction function;
    return function;
}
}  // namespace

std::unique_ptr<File> openFile(const std::string& path) {
    if (opener()) return opener()(path);
    return PosixFile::open(path);
}

void setFileOpener(FileOpenerFunction function) { opener() = std::move(function); }

}  // namespace dbase
