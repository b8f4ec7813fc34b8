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

    std::string read(std::uint32_t block) override;
    std::uint32_t write(std::string_view text) override;
    void reset() override;

private:
    std::uint32_t nextFree();
};

}  // namespace dbase
