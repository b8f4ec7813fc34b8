#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/dbase/Condition.h"
#include "platform/dbase/Env.h"
#include "platform/dbase/MemoFile.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/TableCache.h"

namespace dbase {

// The engine's Table over a .DBF file and its memo file.
//
// Every write follows one order, so that a process killed at any instant leaves a readable
// table whose records each hold their old or their new value:
//   1. memo texts go to fresh blocks, then the memo header's next-free pointer moves;
//   2. the record's bytes are written with one pwrite (an append adds the 0x1A end mark in
//      the same write);
//   3. only then the header: the record count (an append) and the last-update date.
// Appends and memo writes hold the header lock; rewrites and deletes the record's lock.
class DbfTable : public Table {
public:
    // Same lookup as Table::open, through `env`. Throws DbfError for a missing or damaged
    // table or memo file.
    static std::unique_ptr<DbfTable> open(const std::string& path, Env& env);
    ~DbfTable() override;

    const std::string& path() const override { return m_file->path(); }
    std::uint8_t versionByte() const override { return m_file->content->layout().version; }
    const std::vector<FieldInfo>& fields() const override {
        return m_file->content->layout().fields;
    }
    int fieldIndex(std::string_view name) const override;

    void refresh() override;
    RecNo recordCount() const override { return m_file->content->count(); }

    std::vector<RecNo> select(const Condition* condition) override;
    Record read(RecNo recno) override;
    void readFields(RecNo recno, RecordFields& into) override;
    std::string readField(RecNo recno, int field) override;
    std::ptrdiff_t findFirst(std::span<const RecNo> records, int field,
                             const std::function<bool(std::string_view)>& matches) override;
    Record blankRecord() const override;

    RecNo append(const Record& record) override;
    void rewrite(RecNo recno, const Record& record) override;
    void markDeleted(RecNo recno) override;

    void lockRecord(RecNo recno) override;
    std::unique_ptr<Hold> holdAgainstOtherWriters() override;
    void unlockRecord(RecNo recno) override;
    void flush() override;

    // Table::emptyFile's work: the header stays with a count of 0, every record goes, the memo
    // file goes back to its header. Fails when another process holds any lock on the table.
    void empty();

    // The memo file, or nullptr when the table has no memo fields.
    MemoFile* memo() { return m_file->memo.get(); }

private:
    explicit DbfTable(std::shared_ptr<SharedTableFile> file);

    // Makes the shared content match the file's state `now`, reading it again if it changed.
    void reload(const TableStamp& now);
    // Opens the memo file `layout` calls for, if it is not open yet, and makes it look at the
    // file again; returns its size (0 without one).
    std::uint64_t prepareMemo(const DbfLayout& layout);
    // Refuses records [first, last] of `content` when a live one's memo lies past the end of
    // the memo file (of `memoSize` bytes).
    void checkMemoPointers(const TableContent& content, RecNo first, RecNo last,
                           std::uint64_t memoSize) const;
    void checkRecNo(RecNo recno) const;
    // The live records that an equality, or equalities joined by 'or', name, from the indexes
    // of their fields or a scan of their stored bytes (TableContent::findEqual): stored order,
    // each record once. nullopt when the condition has another shape or compares a memo field
    // (the caller decodes and tests every record).
    std::optional<std::vector<RecNo>> selectEqualities(const Condition::Bound& bound);
    void checkWritable() const;
    // Takes a lock with a few short retries; throws `busy` when another process keeps it.
    void acquire(std::uint64_t offset, const std::string& busy, std::uint64_t length = 1);
    std::string lockedRecordMessage() const;
    std::string lockedTableMessage() const;

    // The record's bytes for `record`: the unchanged fields keep their stored bytes (from
    // `previous`, when rewriting), memo texts are written to fresh blocks.
    // REQUIRES: the header lock when the table has memo fields.
    std::string encode(const Record& record, std::string_view previous);
    // The text of the memo that a memo field's bytes point at.
    std::string readStored(std::string_view raw);
    // The same into `text`, reusing its room.
    void readStoredInto(std::string_view raw, std::string& text);
    // Prepares for reading record `recno` in a walk: the count looked at again when recno lies
    // past it, the record checked, the bytes of a record a little further on asked for.
    void beginRead(RecNo recno);
    // Bookkeeping after a write: the content's stamp becomes the file's state now, with
    // `headerCount` when the writer knows it (else it is read back).
    void wrote(std::optional<std::uint32_t> headerCount = std::nullopt);

    // The file's descriptor, locks, memo file and content, shared with every other Table of
    // the same file in this process.
    std::shared_ptr<SharedTableFile> m_file;
    std::set<RecNo> m_lockedRecords;
    bool m_wrote = false;
    // Set by open, which has just compared the file with the content; the first select (a
    // view's open selects at once) need not compare again.
    bool m_justChecked = false;
};

}  // namespace dbase
