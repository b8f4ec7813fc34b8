#pragma once

#include <string>

#include "platform/dbase/File.h"

namespace dbftool {

// Copies the open `file` (found as `path`) beside itself as `path`.bak, or `path`.bak1,
// `path`.bak2... when that exists: an earlier copy is never overwritten. The copy is on disk
// when this returns its name. Throws ToolError naming the copy, with nothing else changed.
std::string backUp(dbase::File& file, const std::string& path);

}  // namespace dbftool
