/*
 * Builds file error messages that show only what follows the last slash of a path, keeping
 * directories out.
 */
#include "platform/dbase/DbfMessages.h"

namespace dbase {

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

DbfError fileError(const std::string& path, const std::string& what) {
    return DbfError("Arquivo \"" + baseName(path) + "\": " + what);
}

}  // namespace dbase
