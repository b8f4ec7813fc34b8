#pragma once

#include <string>

#include "tools/dbf/ToolError.h"

namespace dbftool {

// The tool's errors about a file read like the engine's: Arquivo "NAME": what is wrong.
inline ToolError fileFault(const std::string& path, const std::string& what) {
    return ToolError("Arquivo \"" + path + "\": " + what);
}

}  // namespace dbftool
