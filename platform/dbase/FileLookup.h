#pragma once

#include <optional>
#include <string>

namespace dbase {

// The name under which `path` exists: `path` itself, else the entry of its folder whose name
// matches the last component ignoring ASCII case (the first in byte order when several do).
std::optional<std::string> lookUpFile(const std::string& path);

}  // namespace dbase
