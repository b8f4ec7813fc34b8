#pragma once

#include "platform/dbase/MemoFile.h"

namespace dbase {

// dBASE .DBT memo files, both forms:
//   III  512-byte blocks; a text ends with 0x1A 0x1A (readers stop at the first 0x1A).
//   IV   (IV, 5 and 7) the block size is in the header (bytes 20-21); a text starts with
//        FF FF 08 00 and a 4-byte length that counts those 8 bytes.
// Header: bytes 0-3 the next free block (little-endian). Either form is read from either kind
// of file, as writers mix them; writes use the table's own form.
class DbtMemoFile : public MemoFile {
public:
    // Reads the header; throws DbfError when it is damaged.
    DbtMemoFile(std::unique_ptr<File> file, bool levelFour);

protected:
    std::optional<Extent> parse(std::string_view bytes, bool toEnd,
                                std::uint32_t block) const override;
    std::optional<std::uint64_t> claimedBytes(std::string_view head,
                                              std::uint32_t block) const override;
    std::string blocks(std::string_view text) const override;
    std::uint32_t nextFree(const unsigned char* header) const override;
    void putNextFree(unsigned char* header, std::uint32_t block) const override;

private:
    bool m_levelFour;
};

}  // namespace dbase
