#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbase/DbfLayout.h"
#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/File.h"
#include "platform/dbase/RecordBuffer.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/ValueIndex.h"

namespace dbase {

// What a table file looked like when this process last read or wrote it.
struct TableStamp {
    FileStamp file;
    std::uint32_t headerCount = 0;
    bool operator==(const TableStamp&) const = default;
};

// The records of one table file as this process knows them, shared by every open Table of
// that file in the process (so one view sees at once what another stored) and kept by the
// TableCache between opens.
//
// INVARIANTS: records holds exactly count * layout.recordLength bytes, record n at
// (n - 1) * recordLength; every index lists exactly the live records; a field with an index
// counts no scans; stamp is the file's
// state right after the last read or write that these bytes reflect.
class TableContent {
public:
    // Looks at records [first, last] of a table being loaded, right after they were read
    // (while their bytes are still in the processor's caches); throws to refuse the table.
    using RecordCheck = std::function<void(const TableContent& content, RecNo first, RecNo last)>;

    // Reads the header and every whole record of `file`, a piece at a time, each piece's
    // records handed to `check` (when given) as soon as they are in. Throws DbfError as
    // DbfLayout::parse, or what `check` throws.
    static std::shared_ptr<TableContent> load(File& file, const RecordCheck& check = {});
    // The indexes read values through this object: it stays where it was made.
    TableContent(const TableContent&) = delete;
    TableContent& operator=(const TableContent&) = delete;

    const DbfLayout& layout() const { return m_layout; }
    const FieldCodec& codec() const { return m_codec; }
    RecNo count() const { return m_count; }
    const TableStamp& stamp() const { return m_stamp; }
    void setStamp(const TableStamp& stamp) { m_stamp = stamp; }

    // REQUIRES: 1 <= recno <= count().
    std::string_view record(RecNo recno) const {
        return {m_records.data() + static_cast<std::size_t>(recno - 1) * m_layout.recordLength,
                m_layout.recordLength};
    }
    std::string_view field(RecNo recno, int field) const {
        return {m_records.data() + static_cast<std::size_t>(recno - 1) * m_layout.recordLength +
                    m_layout.offsets[field],
                static_cast<std::size_t>(m_layout.fields[field].length)};
    }
    bool isDeleted(RecNo recno) const { return record(recno)[0] == '*'; }

    // A field's index is built once this many scans of the field (since these bytes were
    // read) have cost about what building it would, so that a table never spends more than
    // about twice the best choice made knowing the future: a scan compares a word or so of
    // stored bytes per record, a build decodes, hashes and places every record's value.
    // Measured at 100,000 films (bench BM_ScanOfActorFields, BM_IndexOfActorFields): one
    // actor field scanned in about 0.5 ms, its index built in 16 ms; six fields in 2 ms and
    // 93 ms. A table read again for a few consultations never builds one; a long series of
    // lookups (a name list filled name by name) switches to the index early.
    static constexpr int kScansBeforeIndex = 40;

    // The live records where any of `terms` (field, value in the Record text form) holds, in
    // stored order, each once: from the fields' indexes when all are built, else by a scan of
    // the stored bytes (EqualityScan), building the indexes of the fields whose scans have
    // reached kScansBeforeIndex first.
    // REQUIRES: no term's field is a memo field.
    std::vector<RecNo> findEqual(const std::vector<std::pair<int, std::string>>& terms);
    // Whether the field's index is built (it then follows every write).
    bool hasIndex(int field) const { return m_indexes.count(field) != 0; }
    // Builds the indexes of `fields` that are not built yet, in one pass over the records
    // (a condition over several fields needs them all at once).
    void buildIndexes(const std::vector<int>& fields);

    // Bookkeeping after this process wrote the file; the indexes follow.
    void appended(std::string_view raw);
    void rewritten(RecNo recno, std::string_view raw);

private:
    TableContent(DbfLayout layout, const std::string& fileName);
    ValueIndex& emptyIndex(int field);
    // The invariants, for the record `recno` a write touched (0: none) and, when it was
    // rewritten, the values it held before (one per index, in index order).
    void checkInvariants(
        RecNo recno, const std::vector<std::pair<std::string, std::string>>& rewrites = {}) const;

    DbfLayout m_layout;
    FieldCodec m_codec;
    RecordBuffer m_records;
    RecNo m_count = 0;
    TableStamp m_stamp;
    std::map<int, ValueIndex> m_indexes;
    std::map<int, int> m_scans;  // per field without an index: the scans that read it
};

}  // namespace dbase
