#pragma once

#include <string>
#include <vector>

#include "platform/dbase/Env.h"
#include "tools/dbf/DbfHeader.h"

namespace dbftool {

// What `check` finds in a table once the engine has read its header (DbfHeader::read already
// refused a header that makes no sense): the header count against the whole records in the
// file, the memo file's presence, and every memo pointer of every counted record, each read as
// the engine reads it (its field codec and memo file).
//
// A fault makes the table unsound. A note is worth telling but harmless: whole records after
// the last counted one are what an append interrupted between writing its record and
// counting it leaves behind, and readers ignore them.
class HeaderCheck {
public:
    // Reads the memo file and the records through `env`.
    explicit HeaderCheck(const DbfHeader& header, dbase::Env& env = dbase::Env::posix());

    const std::vector<std::string>& faults() const { return m_faults; }
    const std::vector<std::string>& notes() const { return m_notes; }

private:
    void checkCount();
    void checkMemoPointers();
    void fault(std::string what);

    const DbfHeader& m_header;
    dbase::Env& m_env;
    std::vector<std::string> m_faults;
    std::vector<std::string> m_notes;
};

}  // namespace dbftool
