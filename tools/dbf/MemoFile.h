#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/dbf/DbfHeader.h"

namespace dbftool {

// A table's memo file read whole into memory, for checking its blocks against the pointers
// of the records. Knows the three layouts: dBASE III and IV .DBT, FoxPro .FPT.
class MemoFile {
public:
    // The memo file beside `tablePath` (the table's name with .DBT or .FPT, found as the engine finds it);
    // nullopt when there is none.
    static std::optional<std::string> locate(const std::string& tablePath, MemoKind kind);

    // Reads the whole file. Throws ToolError when it cannot be read.
    MemoFile(const std::string& path, MemoKind kind);

    const std::string& path() const { return m_path; }
    std::uint64_t size() const { return m_bytes.size(); }
    std::uint32_t blockSize() const { return m_blockSize; }
    // The header's next free block: blocks from here on hold no memo yet.
    std::uint32_t nextFreeBlock() const { return m_nextFree; }

    // What is wrong with the memo starting at `block` (empty when it is whole): a start past
    // the end, a missing block header, a length or end mark running past the end. On success
    // `endBlock` is the first block after the memo.
    std::string faultAt(std::uint32_t block, std::uint64_t& endBlock) const;

private:
    std::string m_path;
    MemoKind m_kind;
    std::string m_bytes;
    std::uint32_t m_blockSize = 512;
    std::uint32_t m_nextFree = 0;
};

}  // namespace dbftool
