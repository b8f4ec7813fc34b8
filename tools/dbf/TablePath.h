#pragma once

#include <optional>
#include <string>

namespace dbftool {

// The file a name on the command line stands for, looked up as the engine does: the exact
// name, else a case-insensitive match of the file name in its folder (tables copied from the
// old platform carry names like Filme.DBF). nullopt when neither exists.
std::optional<std::string> findFileIgnoringCase(const std::string& path);

}  // namespace dbftool
