#pragma once

#include <string>

#include "platform/dbase/DbfError.h"

namespace dbase {

// The last component of a path: the name the user knows the file by.
std::string baseName(const std::string& path);

// "Arquivo "Filme.DBF": <what>" — the shape of every message about one file.
DbfError fileError(const std::string& path, const std::string& what);

}  // namespace dbase
