#pragma once

#include <optional>
#include <string>

#include "platform/files/FolderView.h"

// Finding a file by name on a case-sensitive disk as the original, case-ignoring file system
// would. This is the one lookup of the system: the table engine (tables, memo files, the
// local SQL's tables), filmoteca-dbf, the media names and the pictures all find files here.
// Names are in the file system's encoding (UTF-8); callers convert their texts first.
namespace files {

// Which entries may answer a lookup.
enum class Wanted {
    RegularFile,  // a table or memo file: regular files only (symbolic links to one count)
    AnyEntry,     // a media file or picture: any entry, which its reader then accepts or not
};

// The rule: the name under which `path` exists is
//   1. `path` itself, when it names a wanted entry;
//   2. otherwise, of the entries of its folder whose names equal the last component of `path`
//      ignoring case (sameNameIgnoringCase: letters of any script, as the original file
//      system did) and that are wanted, the first in byte order, so that the answer never
//      depends on the order in which the folder lists its entries.
// Only the last component is matched loosely; the folder must exist as written. A relative
// `path` is looked up in the working directory and the answer stays relative.
// nullopt when no entry fits, when `path` is empty, or when it ends in "/", "." or "..".
std::optional<std::string> findFile(const std::string& path, Wanted wanted,
                                    const FolderView& disk = posixFolders());

// True when findFile(path, Wanted::AnyEntry) finds an entry and that entry is not a directory.
bool isExistingFile(const std::string& path);

}  // namespace files
