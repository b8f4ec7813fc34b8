#pragma once

#include "platform/dbase/MemoFile.h"

namespace dbase {

// FoxPro .FPT memo files. Header (big-endian): bytes 0-3 the next free block, 6-7 the block
// size; it fills the first 512 bytes. Each memo: a 4-byte type (1 = text), a 4-byte length
// that does not count those 8 bytes, then the data, all big-endian.
class FptMemoFile : public MemoFile {
public:
    // Reads the header; throws DbfError when it is damaged.
    explicit FptMemoFile(std::unique_ptr<File> file);

protected:
    std::optional<Extent> parse(std::string_view bytes, bool toEnd,
                                std::uint32_t block) const override;
    std::optional<std::uint64_t> claimedBytes(std::string_view head,
                                              std::uint32_t block) const override;
    std::string blocks(std::string_view text) const override;
    std::uint32_t nextFree(const unsigned char* header) const override;
    void putNextFree(unsigned char* header, std::uint32_t block) const override;
};

}  // namespace dbase
