#pragma once

#include <cstdint>
#include <string>

#include "platform/dbase/DbfLayout.h"
#include "platform/dbase/Env.h"
#include "platform/dbase/File.h"

namespace dbftool {

// A table's header as the engine reads it (dbase::DbfLayout, which refuses one that does not
// add up), with the file's size beside it: what `info` shows and what `check` and `repair`
// need to compare the header count with the whole records in the file (a Table reads only the
// records present, and would hide the disagreement).
struct DbfHeader {
    // Finds the file as the engine does (files::findFile; `path` below is the file found) and
    // reads its header. Throws dbase::DbfError naming the file and the fault when it cannot be
    // opened or its header cannot be made sense of. Opens and closes a descriptor of its own:
    // not for a file this process holds locks on. Found and opened through `env`.
    static DbfHeader read(const std::string& name, dbase::Env& env = dbase::Env::posix());
    // The same from a file already open, found as `path`.
    static DbfHeader read(dbase::File& file, std::string path);

    std::string path;
    std::uint64_t fileSize = 0;
    dbase::DbfLayout layout;

    // Records wholly inside the file after the header, whatever the header count says.
    std::uint32_t wholeRecordsPresent() const { return layout.wholeRecords(fileSize); }
};

}  // namespace dbftool
