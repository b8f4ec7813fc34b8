#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dbase/DbfLayout.h"
#include "platform/dbase/Env.h"
#include "platform/dbase/File.h"

namespace dbase {

// A table's memo file: numbered blocks holding texts, block 0 (or the first blocks) the
// header with the next free block.
//
// Writes never touch a block that a record may point at: a new text always goes past the
// last used block, and the header's next-free pointer moves only after the text is whole on
// disk. Old blocks of a rewritten memo stay unused until a pack (the engine never packs), so a
// process killed at any instant leaves every pointer at a whole memo.
//
// REQUIRES for write() and reset(): the caller holds the table's header lock, which is what
// keeps two processes from taking the same free blocks.
class MemoFile {
public:
    // The name of the memo file of the table at `tablePath`: the same name with the extension
    // .DBT or .FPT in place of the table's. The file lookup finds it under any case.
    static std::string fileName(MemoKind kind, const std::string& tablePath);
    // The memo file of the table at `tablePath` as the file lookup finds it through `env`;
    // nullopt when there is none.
    static std::optional<std::string> find(MemoKind kind, const std::string& tablePath,
                                           const Env& env);
    // Opens, through `env`, the memo file of the table at `tablePath` (fileName, found by the
    // file lookup). Throws DbfError naming the table when it is missing or its header is
    // damaged.
    static std::unique_ptr<MemoFile> open(MemoKind kind, const std::string& tablePath, Env& env);

    virtual ~MemoFile() = default;

    const std::string& name() const { return m_file->name(); }
    // True when a memo can start at `block` of a memo file of `memoFileSize` bytes (inside
    // the file, after the header).
    bool holds(std::uint32_t block, std::uint64_t memoFileSize) const {
        return block >= m_firstBlock &&
               static_cast<std::uint64_t>(block) * m_blockSize < memoFileSize;
    }
    std::uint64_t size() { return m_file->size(); }
    std::uint32_t blockSize() const { return m_blockSize; }
    bool writable() const { return m_file->writable(); }
    // The header's next free block as stored: blocks from there on hold no memo yet.
    std::uint32_t storedNextFree();
    // True when a next-free field of `nextFree` points past the end of a memo file of
    // `memoFileSize` bytes: damage, since a writer fills the blocks before it moves the field.
    // Writes then ignore the field and take the end of the file.
    bool pastEndOfFile(std::uint32_t nextFree, std::uint64_t memoFileSize) const {
        return nextFree > blocksFor(memoFileSize);
    }
    // The stored bytes of the memo at `block` (in the table's code page). Throws DbfError when
    // the memo runs past the end of the file. Reads go through a window of the file (one
    // read of up to 1 MiB, so that reading memos in stored order costs a read per window, not
    // per memo); a memo longer than the window is read on its own.
    std::string read(std::uint32_t block);
    // The same into `text`, reusing its room: a walk over many memos allocates once.
    void readInto(std::uint32_t block, std::string& text);
    // Where the memo at `block` ends, read as read() reads it: the first block after it, and
    // whether its own form ended it (a dBASE IV mark and length, a dBASE III 0x1A; FoxPro's
    // always does) rather than the end of the file. Throws DbfError as read() does.
    struct Span {
        std::uint64_t endBlock = 0;
        bool terminated = true;
    };
    Span span(std::uint32_t block);
    // Stores `text` in fresh blocks and returns the first; "" needs no block and gives 0.
    // Throws DbfError, with nothing written, when the file is read-only or its block numbers
    // would not reach past the new text.
    std::uint32_t write(std::string_view text);
    // Back to an empty memo file: the header only, next free block right after it.
    void reset();
    // Drops the window when the file changed behind this process's back.
    void revalidate();
    void sync() { m_file->sync(); }
    void startWriteback() { m_file->startWriteback(); }

protected:
    MemoFile(std::unique_ptr<File> file, std::uint32_t blockSize, std::uint32_t firstBlock)
        : m_file(std::move(file)), m_blockSize(blockSize), m_firstBlock(firstBlock) {}

    // Where a memo lies in the bytes that start at its block.
    struct Extent {
        std::size_t textStart = 0;  // the text is bytes [textStart, textStart + textLength)
        std::size_t textLength = 0;
        std::size_t stored = 0;  // every byte of the memo, its header and end mark included
        bool terminated = true;  // false: nothing but the end of the file ended it
    };
    // The memo that `bytes` start with, in each format's own form; nullopt when it runs past
    // the end of `bytes`, unless `toEnd` (they run to the end of the file): then pastEnd.
    virtual std::optional<Extent> parse(std::string_view bytes, bool toEnd,
                                        std::uint32_t block) const = 0;
    // Every byte of the memo that `head` (at least 8 bytes) starts, as its own length word
    // claims; nullopt for a form without one (a dBASE III text runs to its 0x1A).
    virtual std::optional<std::uint64_t> claimedBytes(std::string_view head,
                                                      std::uint32_t block) const = 0;
    // The blocks' bytes of a new memo holding `text`, padded to whole blocks.
    virtual std::string blocks(std::string_view text) const = 0;
    // The header's next-free field as bytes 0-3, in the format's byte order.
    virtual std::uint32_t nextFree(const unsigned char* header) const = 0;
    virtual void putNextFree(unsigned char* header, std::uint32_t block) const = 0;

    // Where the next text goes: the end of a file of `fileSize` bytes, after the header. A
    // sound next-free field never points past it (the blocks are written before the field
    // moves), and one that does is damage, never followed.
    std::uint64_t freeBlock(std::uint64_t fileSize) const;
    std::uint64_t blocksFor(std::uint64_t bytes) const {
        return (bytes + m_blockSize - 1) / m_blockSize;
    }
    [[noreturn]] void pastEnd(std::uint32_t block) const;

    std::unique_ptr<File> m_file;
    std::uint32_t m_blockSize;
    std::uint32_t m_firstBlock;  // the first block after the header

private:
    // Writes into the file; the window no longer holds what the file does.
    void put(std::uint64_t offset, std::string_view bytes);
    // Fills the window with the file's bytes from `start` on.
    void loadWindow(std::uint64_t start);
    // The memo at `block`: its extent, within the bytes from its block on, which lie in the
    // window or, for a memo longer than the window, in `rest`.
    std::pair<std::string_view, Extent> locate(std::uint32_t block, std::string& rest);
    // A memo longer than the window, which holds its first bytes: read into `rest` as far as
    // its length word says, never past the file's end of `size` bytes.
    Extent locateLong(std::uint32_t block, std::uint64_t size, std::string& rest);

    // The file's state when the window was filled; m_known false: not looked at yet.
    bool m_known = false;
    FileStamp m_knownStamp;
    std::string m_window;  // bytes [m_windowStart, m_windowStart + m_windowLength)
    std::uint64_t m_windowStart = 0;
    std::size_t m_windowLength = 0;
};

}  // namespace dbase
