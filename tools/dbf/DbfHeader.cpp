/*
 * Resolves a table name to a path, opens it and pairs the parsed layout with the file's size.
 */
#include "tools/dbf/DbfHeader.h"

#include "platform/dbase/Env.h"
#include "platform/files/FileLookup.h"

namespace dbftool {

DbfHeader DbfHeader::read(const std::string& name, dbase::Env& env) {
    // A name that is not found is kept as typed and goes on to open.
    const std::string path = files::findFile(name, files::Wanted::RegularFile, env).value_or(name);
    const std::unique_ptr<dbase::File> file = env.open(path);
    return read(*file, path);
}

DbfHeader DbfHeader::read(dbase::File& file, std::string path) {
    DbfHeader h;
    h.path = std::move(path);
    h.fileSize = file.size();
    h.layout = dbase::DbfLayout::parse(file);
    return h;
}

}  // namespace dbftool
