#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/dbase/File.h"

namespace dbase {

// How the engine opens every table and memo file: a PosixFile, unless a test has put an
// opener of its own in place (to see or cut short the writes the engine makes).
std::unique_ptr<File> openFile(const std::string& path);

using FileOpenerFunction = std::function<std::unique_ptr<File>(const std::string& path)>;
// Pass an empty function to go back to PosixFile.
void setFileOpener(FileOpenerFunction opener);

}  // namespace dbase
