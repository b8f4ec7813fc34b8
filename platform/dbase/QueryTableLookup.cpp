/*
 * Builds two candidate paths and tries them in two passes over the folder view, exact then loose,
 * throwing when both passes come up empty.
 */
#include "platform/dbase/QueryTableLookup.h"

#include "platform/dbase/DbfError.h"
#include "platform/files/FileLookup.h"

namespace dbase {

std::string QueryTableLookup::find(const std::string& dir, const std::string& table,
                                   const files::FolderView& disk) {
    // An empty dir stays empty, because a lone "/" would point at the root; "data" becomes
    // "data/".
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    const std::string candidates[] = {prefix + table, prefix + table + ".dbf"};
    // Either exact name comes before any loose match.
    for (const auto& name : candidates) {
        if (disk.typeOf(name, files::FolderView::Links::Follow) ==
            files::FolderView::EntryType::Regular)
            return name;
    }
    for (const auto& name : candidates) {
        if (auto found = files::findFile(name, files::Wanted::RegularFile, disk)) return *found;
    }
    throw DbfError("Tabela não encontrada: " + table);
}

}  // namespace dbase
