#pragma once

#include <optional>
#include <string>

// Finding a file by name on a case-sensitive disk as the original, case-ignoring file system
// would. Names are in the file system's encoding (UTF-8); callers convert their texts first.
namespace files {

// The name under which `path` exists on disk: `path` itself when an entry of exactly that name
// exists, otherwise the folder's entry whose name equals the last component of `path` ignoring
// case (letters of any script, as the original file system did). When several entries match,
// the one first in byte order is taken, so the answer does not depend on directory order. Only
// the last component is matched loosely; the folder must exist as written.
// nullopt when there is no such entry, or when `path` is empty.
std::optional<std::string> findFile(const std::string& path);

// True when findFile finds an entry and that entry is not a directory.
bool isExistingFile(const std::string& path);

}  // namespace files
