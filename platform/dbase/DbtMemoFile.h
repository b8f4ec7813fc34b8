#pragma once

#include "platform/dbase/MemoFile.h"

namespace dbase {

// dBASE .DBT memo files, both forms:
//   III  512-byte blocks; a text ends with 0x1A 0x1A.
//   IV   (IV, 5 and 7) the block size is in the header (bytes 20-21); a text starts with
//        FF FF 08 00 and a 4-byte length that counts those 8 bytes.
// Header: bytes 0-3 the next free block (little-endian).
class DbtMemoFile : public MemoFile {
public:
    // Reads the header; throws DbfError when it is damaged.
    DbtMemoFile(std::unique_ptr<File> file, bool levelFour);

    std::string read(std::uint32_t block) override;
    std::uint32_t write(std::string_view text) override;
    void reset() override;

private:
    std::uint32_t nextFree();
    bool m_levelFour;
};

}  // namespace dbase
