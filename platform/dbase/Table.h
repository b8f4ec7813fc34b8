#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/DbfError.h"
#include "platform/dbase/Env.h"
#include "platform/dbase/FieldInfo.h"
#include "platform/dbase/Record.h"

namespace dbase {

class Condition;

// Record numbers count from 1, deleted records included, as dBASE counts them.
using RecNo = std::uint32_t;

// An open dBASE table (.DBF and its memo file), opened shared.
//
// Every level is read and written in its own format, never converted: dBASE III+ (0x03, 0x83),
// IV and 5 (0x8B and the other IV variants), 7 (0x04, 0x8C), FoxPro and Visual FoxPro
// (0x30, 0x31, 0xF5). Texts cross this interface as Windows-1252 bytes; the header's language
// driver picks the file's own code page.
//
// Readers see what another process stored: any change of the file's size, modification time or
// header count since it was last read makes the table read it again (refresh()). A reopen of
// an unchanged file reads nothing; a file replaced under the name is noticed (see TableCache).
//
// Every file is found, opened and dated through the Env given to open (the process's POSIX one
// unless a test gives another), which must outlive the Table.
//
// All methods throw DbfError with a message naming the file.
class Table {
public:
    // Opens the file at `path`: the exact name, else the first case-insensitive match of the
    // file name in its folder in byte order (files::findFile, regular files only). A file whose
    // header, length, field layout or memo file don't add up is refused; a table that failed to
    // open is never written.
    static std::unique_ptr<Table> open(const std::string& path, Env& env = Env::posix());

    // Empties the file at `path` (same lookup as open): the header stays, every record goes,
    // the memo file is reset. The caller makes sure no Table of it is open in this process
    // (isOpen); fails when another process holds a lock on it.
    static void emptyFile(const std::string& path, Env& env = Env::posix());

    // True when a Table opened through `env` holds open the file that `path` names (same
    // lookup as open). The file's other names, its links and its case variants that the
    // lookup does not pick are other files.
    static bool isOpen(const std::string& path, Env& env = Env::posix());

    virtual ~Table() = default;

    virtual const std::string& path() const = 0;  // the file actually opened
    virtual std::uint8_t versionByte() const = 0;
    virtual const std::vector<FieldInfo>& fields() const = 0;
    // Case-insensitive, the first match in field order; -1 when there is none.
    virtual int fieldIndex(std::string_view name) const = 0;

    // Picks up changes made by other processes. Cheap when nothing changed.
    virtual void refresh() = 0;
    // Header count: every record, deleted ones included.
    virtual RecNo recordCount() const = 0;

    // The live records in stored order that satisfy `condition` (nullptr: every live record).
    // Throws DbfError when the condition names a field this table lacks.
    virtual std::vector<RecNo> select(const Condition* condition) = 0;

    virtual Record read(RecNo recno) = 0;
    // The same values as views (RecordFields): what a walk over many records reads, without a
    // string per value.
    virtual void readFields(RecNo recno, RecordFields& into) = 0;
    // One field of one record, without decoding the rest (title lists, searches).
    virtual std::string readField(RecNo recno, int field) = 0;
    // The first of `records` whose `field` reads (as readField) a text that `matches`, as an
    // index into `records`; -1 when none. A search over many records (the incremental search of
    // a title list): each text is handed over in place where the stored bytes need no
    // conversion, else converted into one buffer that every record reuses, and the bytes of the
    // records a few turns ahead are asked for while the current one is looked at.
    virtual std::ptrdiff_t findFirst(std::span<const RecNo> records, int field,
                                     const std::function<bool(std::string_view)>& matches) = 0;
    virtual Record blankRecord() const = 0;

    // Writes a new record at the end; returns its number. Locks the header, re-reads the count,
    // writes the record and the end mark, then the count, so two processes never overwrite
    // each other's new records.
    virtual RecNo append(const Record& record) = 0;
    // Stores new values for an existing record; memo text goes to its blocks before the record
    // points at them.
    virtual void rewrite(RecNo recno, const Record& record) = 0;
    virtual void markDeleted(RecNo recno) = 0;

    // Byte-range lock of one record, held until unlockRecord or the table's destruction.
    // A record locked by another process gives a DbfError naming the table, at once.
    virtual void lockRecord(RecNo recno) = 0;
    virtual void unlockRecord(RecNo recno) = 0;

    // While a Hold lives, this process holds every lock byte of the file, so no other process
    // that takes the dBASE locks can append, rewrite, delete or empty it; this process's own
    // Tables of the file go on as usual. Meanwhile a reopen of the file by the name it was
    // opened under reads nothing and looks at nothing: what is in memory is what the file holds.
    // A loop that reopens one table many times (the name-list rebuild) takes one. Another
    // process holding any lock on the file refuses it with the table-locked message, after the
    // usual attempts. The Hold outlives this Table and every close and reopen of the file.
    class Hold {
    public:
        virtual ~Hold() = default;
    };
    virtual std::unique_ptr<Hold> holdAgainstOtherWriters() = 0;

    // Everything written so far reaches the disk.
    virtual void flush() = 0;
};

}  // namespace dbase
