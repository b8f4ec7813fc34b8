#include "platform/dbase/DbfTable.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <utility>

#include "platform/dbase/Condition.h"
#include "platform/dbase/DbfMessages.h"
#include "platform/dbase/HeaderStamp.h"
#include "platform/dbase/LockOffsets.h"

namespace dbase {

namespace {

// How long a lock is waited for before the table gives up.
//   Record: a record lock may be held for a whole edit; it is tried 8 times, 25 ms apart.
//   Table: the header, append and whole-table locks are held by other writers for a few
//   milliseconds at a time, but several writers on a loaded machine may keep them busy for
//   longer; they are tried again after pauses that grow from 1 ms to 10 ms, each with a random
//   part so that waiting writers do not retry in step, until about a second has passed.
enum class Patience { Record, Table };

constexpr int kRecordLockAttempts = 8;
constexpr auto kRecordLockPause = std::chrono::milliseconds(25);
constexpr auto kTableLockFirstPause = std::chrono::microseconds(1000);
constexpr auto kTableLockLongestPause = std::chrono::microseconds(10000);
constexpr auto kTableLockWait = std::chrono::microseconds(1000000);

// Calls `tryLock` until it returns true (then true) or the wait is over (then false).
template <typename TryLock>
bool tryPatiently(Patience patience, TryLock tryLock) {
    if (tryLock()) return true;
    if (patience == Patience::Record) {
        for (int attempt = 1; attempt < kRecordLockAttempts; ++attempt) {
            std::this_thread::sleep_for(kRecordLockPause);
            if (tryLock()) return true;
        }
        return false;
    }
    thread_local std::minstd_rand random(std::random_device{}());
    auto pause = kTableLockFirstPause;
    for (auto waited = std::chrono::microseconds(0); waited < kTableLockWait;) {
        const auto sleep = pause + std::chrono::microseconds(random() % (pause.count() / 2 + 1));
        std::this_thread::sleep_for(sleep);
        waited += sleep;
        if (tryLock()) return true;
        pause = std::min(pause * 2, kTableLockLongestPause);
    }
    return false;
}

// Releases a lock taken by DbfTable::acquire when the write is over, thrown or not.
class HeldLock {
public:
    HeldLock(SharedTableFile& file, std::uint64_t offset, bool held = true,
             std::uint64_t length = 1)
        : m_file(held ? &file : nullptr), m_offset(offset), m_length(length) {}
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() {
        if (m_file) m_file->unlock(m_offset, m_length);
    }

private:
    SharedTableFile* m_file;
    std::uint64_t m_offset;
    std::uint64_t m_length;
};

}  // namespace

std::unique_ptr<DbfTable> DbfTable::open(const std::string& path, Env& env) {
    TableCache::Resolved found = env.tables().resolve(path);
    std::unique_ptr<DbfTable> table(new DbfTable(std::move(found.shared)));
    if (!found.unchanged) table->reload(TableCache::stampOf(table->m_file->file(), &found.stamp));
    table->m_justChecked = true;
    return table;
}

DbfTable::DbfTable(std::shared_ptr<SharedTableFile> file) : m_file(std::move(file)) {
    m_file->addTable();
}

DbfTable::~DbfTable() {
    m_file->removeTable();
    for (RecNo recno : m_lockedRecords) m_file->unlock(lockOffsets::record(recno), 1);
    // Closing sends what this table wrote on its way to the disk; the wait for it (fdatasync)
    // is flush()'s, and the process's when it lets go of the file, so that a loop that opens,
    // appends and closes does not wait for the disk at every step.
    if (m_wrote) m_file->startWriteback();
}

int DbfTable::fieldIndex(std::string_view name) const {
    const auto& fields = this->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.size() == name.size() &&
            ::strncasecmp(fields[i].name.data(), name.data(), name.size()) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::uint64_t DbfTable::prepareMemo(const DbfLayout& layout) {
    SharedTableFile& shared = *m_file;
    if (layout.memoKind != MemoKind::None && !shared.memo)
        shared.memo = MemoFile::open(layout.memoKind, m_file->path(), m_file->env());
    if (!shared.memo) return 0;
    shared.memo->revalidate();
    return shared.memo->size();
}

void DbfTable::checkMemoPointers(const TableContent& content, RecNo first, RecNo last,
                                 std::uint64_t memoSize) const {
    const MemoFile& memo = *m_file->memo;
    const DbfLayout& layout = content.layout();
    std::vector<int> memoFields;
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        if (layout.isMemoField(static_cast<int>(i))) memoFields.push_back(static_cast<int>(i));
    for (RecNo n = first; n <= last; ++n) {
        if (content.isDeleted(n)) continue;
        for (const int i : memoFields) {
            const std::uint32_t block = content.codec().memoBlock(content.field(n, i));
            if (block != 0 && !memo.holds(block, memoSize)) {
                throw fileError(m_file->path(), "registro " + std::to_string(n) + ", campo " +
                                                    layout.fields[i].name + ": o memo (bloco " +
                                                    std::to_string(block) +
                                                    ") está além do fim de \"" +
                                                    baseName(memo.name()) + "\"");
            }
        }
    }
}

void DbfTable::reload(const TableStamp& now) {
    SharedTableFile& shared = *m_file;
    if (shared.content && shared.content->stamp() == now) return;
    // Changed since this process last saw it (or never read): read it again, memo included.
    // Each piece of records read has its memo pointers checked at once, while its bytes are
    // still in the caches.
    std::optional<std::uint64_t> memoSize;
    std::shared_ptr<TableContent> fresh = TableContent::load(
        shared.file(), [&](const TableContent& content, RecNo first, RecNo last) {
            if (!memoSize) memoSize = prepareMemo(content.layout());
            if (shared.memo) checkMemoPointers(content, first, last, *memoSize);
        });
    // A table without records has its memo file opened all the same.
    if (!memoSize) prepareMemo(fresh->layout());
    shared.content = std::move(fresh);
}

void DbfTable::refresh() {
    m_justChecked = false;
    // Held against every other writer and kept in step with this process's own writes: the
    // content in memory is what the file holds.
    if (m_file->holdsAllLocks() && m_file->content) return;
    reload(TableCache::stampOf(m_file->file()));
}

void DbfTable::checkRecNo(RecNo recno) const {
    if (recno < 1 || recno > m_file->content->count()) {
        throw fileError(m_file->path(), "registro " + std::to_string(recno) +
                                            " não existe (a tabela tem " +
                                            std::to_string(m_file->content->count()) + ")");
    }
}

void DbfTable::checkWritable() const {
    if (!m_file->file().writable())
        throw fileError(m_file->path(), "o arquivo é somente de leitura");
}

std::string DbfTable::lockedRecordMessage() const {
    return "Registro bloqueado por outro usuário. Tabela: " + baseName(m_file->path());
}

std::string DbfTable::lockedTableMessage() const {
    return "Tabela bloqueada por outro usuário. Tabela: " + baseName(m_file->path());
}

void DbfTable::acquire(std::uint64_t offset, const std::string& busy, std::uint64_t length) {
    // Only record locks are one byte below the header's.
    const Patience patience = offset < lockOffsets::header() ? Patience::Record : Patience::Table;
    if (!tryPatiently(patience, [&] { return m_file->lock(offset, length); })) throw DbfError(busy);
}

std::vector<RecNo> DbfTable::select(const Condition* condition) {
    // Right after open the file was just checked; a view's open selects at once.
    if (!std::exchange(m_justChecked, false)) refresh();
    const RecNo count = m_file->content->count();
    std::vector<RecNo> out;
    if (!condition) {
        out.reserve(count);
        for (RecNo n = 1; n <= count; ++n) {
            if (!m_file->content->isDeleted(n)) out.push_back(n);
        }
        return out;
    }
    const auto bound = condition->bind(fields());
    if (auto indexed = selectEqualities(*bound)) return std::move(*indexed);
    // A plain scan, decoding only the fields the condition looks at.
    const std::size_t fieldCount = fields().size();
    const TableContent& content = *m_file->content;
    std::vector<std::string> scratch(fieldCount);
    std::vector<std::string_view> values(fieldCount);
    std::vector<char> decoded(fieldCount);
    RecNo current = 0;
    const std::function<std::string_view(int)> fieldValue = [&](int i) -> std::string_view {
        if (i < 0 || static_cast<std::size_t>(i) >= fieldCount) return {};
        if (!decoded[i]) {
            if (content.layout().isMemoField(i)) {
                scratch[i] = readField(current, i);
                values[i] = scratch[i];
            } else {
                values[i] = content.codec().decodeView(i, content.field(current, i), scratch[i]);
            }
            decoded[i] = 1;
        }
        return values[i];
    };
    for (RecNo n = 1; n <= count; ++n) {
        if (m_file->content->isDeleted(n)) continue;
        current = n;
        std::fill(decoded.begin(), decoded.end(), 0);
        if (bound->matches(fieldValue)) out.push_back(n);
    }
    return out;
}

std::optional<std::vector<RecNo>> DbfTable::selectEqualities(const Condition::Bound& bound) {
    const auto terms = bound.equalities();
    if (!terms || terms->empty()) return std::nullopt;
    TableContent& content = *m_file->content;
    for (const auto& term : *terms) {
        if (term.first < 0 || term.first >= static_cast<int>(fields().size()) ||
            content.layout().isMemoField(term.first))
            return std::nullopt;
    }
    return content.findEqual(*terms);
}

void DbfTable::beginRead(RecNo recno) {
    if (recno > m_file->content->count()) refresh();
    checkRecNo(recno);
    const TableContent& content = *m_file->content;
    // Whole-table reads go in stored order: the next records' bytes are on their way while
    // this one is decoded.
    if (recno + 4 <= content.count()) {
        const std::string_view next = content.record(recno + 4);
        for (std::size_t at = 0; at < next.size(); at += 64) __builtin_prefetch(next.data() + at);
    }
}

void DbfTable::readFields(RecNo recno, RecordFields& into) {
    beginRead(recno);
    const TableContent& content = *m_file->content;
    const DbfLayout& layout = content.layout();
    into.deleted = content.isDeleted(recno);
    into.resize(layout.fields.size());
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const int f = static_cast<int>(i);
        const std::string_view raw = content.field(recno, f);
        if (!layout.isMemoField(f)) {
            into.values[i] = content.codec().decodeView(f, raw, into.scratch(i));
            continue;
        }
        std::string& text = into.scratch(i);
        if (layout.fields[i].type == 'M') {
            readStoredInto(raw, text);
        } else {
            text.clear();
        }
        into.values[i] = text;
    }
}

Record DbfTable::read(RecNo recno) {
    beginRead(recno);
    const TableContent& content = *m_file->content;
    const DbfLayout& layout = content.layout();
    Record record;
    record.deleted = content.isDeleted(recno);
    record.values.resize(layout.fields.size());
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const int f = static_cast<int>(i);
        std::string& value = record.values[i];
        const std::string_view raw = content.field(recno, f);
        if (layout.isMemoField(f)) {
            if (layout.fields[i].type == 'M') value = readStored(raw);
            continue;
        }
        const std::string_view text = content.codec().decodeView(f, raw, value);
        if (text.data() != value.data()) value.assign(text);
    }
    return record;
}

std::ptrdiff_t DbfTable::findFirst(std::span<const RecNo> records, int field,
                                   const std::function<bool(std::string_view)>& matches) {
    std::string scratch;
    // Whether the field is read in place; asked again after each readField, which may have
    // read the file again (and found other fields in it).
    const auto readsInPlace = [&] {
        const DbfLayout& layout = m_file->content->layout();
        return field >= 0 && static_cast<std::size_t>(field) < layout.fields.size() &&
               !layout.isMemoField(field);
    };
    bool inPlace = readsInPlace();
    // A record's field lies at a fixed place: ask for it this many records ahead, so the walk
    // waits on memory once for many records instead of once for each.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TableContent& content = *m_file->content;
        const RecNo recno = records[i];
        if (!inPlace || recno < 1 || recno > content.count()) {
            scratch = readField(recno, field);
            inPlace = readsInPlace();
            if (matches(scratch)) return static_cast<std::ptrdiff_t>(i);
            continue;
        }
        if (i + kAhead < records.size()) {
            const RecNo ahead = records[i + kAhead];
            if (ahead >= 1 && ahead <= content.count()) {
                const std::string_view bytes = content.field(ahead, field);
                __builtin_prefetch(bytes.data());
                __builtin_prefetch(bytes.data() + (bytes.empty() ? 0 : bytes.size() - 1));
            }
        }
        if (matches(content.codec().decodeView(field, content.field(recno, field), scratch)))
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

std::string DbfTable::readField(RecNo recno, int field) {
    if (recno > m_file->content->count()) refresh();
    checkRecNo(recno);
    if (field < 0 || static_cast<std::size_t>(field) >= fields().size()) {
        throw fileError(m_file->path(), "campo número " + std::to_string(field) + " não existe");
    }
    const std::string_view raw = m_file->content->field(recno, field);
    if (!m_file->content->layout().isMemoField(field))
        return m_file->content->codec().decode(field, raw);
    // Binary memo kinds are read-only blobs; only M holds text.
    return fields()[field].type == 'M' ? readStored(raw) : std::string();
}

Record DbfTable::blankRecord() const {
    Record record;
    record.values.assign(fields().size(), std::string());
    return record;
}

std::string DbfTable::encode(const Record& record, std::string_view previous) {
    const DbfLayout& layout = m_file->content->layout();
    const FieldCodec& codec = m_file->content->codec();
    if (record.values.size() != layout.fields.size()) {
        throw fileError(m_file->path(), "registro com " + std::to_string(record.values.size()) +
                                            " valores para " +
                                            std::to_string(layout.fields.size()) + " campos");
    }
    std::string raw(layout.recordLength, ' ');
    raw[0] = record.deleted ? '*' : ' ';
    // First every plain field and every memo's conversion, so that a refused value stops the
    // write before any memo block is used.
    std::vector<std::pair<int, std::string>> memoTexts;
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const int f = static_cast<int>(i);
        char* into = raw.data() + layout.offsets[i];
        const auto width = static_cast<std::size_t>(layout.fields[i].length);
        const std::string_view old =
            previous.empty() ? std::string_view() : previous.substr(layout.offsets[i], width);
        const std::string& value = record.values[i];
        if (layout.isMemoField(f)) {
            // Binary memo kinds keep what they point at; text memos are compared whole.
            const bool text = layout.fields[i].type == 'M';
            if (!text || value == (old.empty() ? std::string() : readStored(old))) {
                if (old.empty())
                    codec.blank(f, into);
                else
                    old.copy(into, width);
                continue;
            }
            if (value.empty()) {
                codec.encodeMemoBlock(f, 0, into);
                continue;
            }
            auto stored = codec.page().fromWindows(value);
            if (!stored) {
                throw fileError(m_file->path(),
                                "campo " + layout.fields[i].name +
                                    ": o texto tem caracteres que a página de código " +
                                    std::to_string(codec.page().number()) +
                                    " da tabela não representa");
            }
            memoTexts.emplace_back(f, std::move(*stored));
            continue;
        }
        if (!old.empty() && codec.decode(f, old) == value) {
            old.copy(into, width);
        } else if (old.empty() && value.empty()) {
            codec.blank(f, into);
        } else {
            codec.encode(f, value, into);
        }
    }
    for (const auto& [f, text] : memoTexts) {
        codec.encodeMemoBlock(f, m_file->memo->write(text), raw.data() + layout.offsets[f]);
    }
    return raw;
}

std::string DbfTable::readStored(std::string_view raw) {
    std::string text;
    readStoredInto(raw, text);
    return text;
}

void DbfTable::readStoredInto(std::string_view raw, std::string& text) {
    const std::uint32_t block = m_file->content->codec().memoBlock(raw);
    if (block == 0) {
        text.clear();
        return;
    }
    m_file->memo->readInto(block, text);
    m_file->content->codec().page().toWindowsInPlace(text);
}

void DbfTable::wrote(std::optional<std::uint32_t> headerCount) {
    m_wrote = true;
    m_file->markDirty();
    if (m_file->holdsAllLocks()) {
        // No look at the file while held: the content's stamp becomes one no file has, so the
        // first open after the hold compares, finds it different and reads the file again.
        m_file->content->setStamp(TableStamp{FileStamp{0, 0, 0, 0, 0}, 0});
        return;
    }
    File& file = m_file->file();
    m_file->content->setStamp(headerCount ? TableStamp{file.stamp(), *headerCount}
                                          : TableCache::stampOf(file));
}

RecNo DbfTable::append(const Record& record) {
    checkWritable();
    // The header and append locks are adjacent bytes, taken in one call.
    static_assert(lockOffsets::append() == lockOffsets::header() + 1);
    acquire(lockOffsets::header(), lockedTableMessage(), 2);
    HeldLock locks(*m_file, lockOffsets::header(), true, 2);
    // Under the header lock the count read now is the one this record extends.
    refresh();
    const DbfLayout& layout = m_file->content->layout();
    const RecNo recno = m_file->content->count() + 1;
    std::string raw = encode(record, {});
    raw.push_back('\x1A');
    File& file = m_file->file();
    file.writeAt(layout.headerLength + static_cast<std::uint64_t>(recno - 1) * layout.recordLength,
                 raw.data(), raw.size());
    stampHeader(file, m_file->env().today(), recno);
    raw.pop_back();
    m_file->content->appended(raw);
    // The count just written: no other process appends while the header lock is held.
    wrote(recno);
    return recno;
}

void DbfTable::rewrite(RecNo recno, const Record& record) {
    checkWritable();
    refresh();
    checkRecNo(recno);
    const bool ownLock = m_lockedRecords.count(recno) != 0;
    if (!ownLock) acquire(lockOffsets::record(recno), lockedRecordMessage());
    HeldLock recordLock(*m_file, lockOffsets::record(recno), !ownLock);
    const bool memoFields = m_file->memo != nullptr;
    if (memoFields) acquire(lockOffsets::header(), lockedTableMessage());
    HeldLock header(*m_file, lockOffsets::header(), memoFields);
    refresh();
    checkRecNo(recno);
    const DbfLayout& layout = m_file->content->layout();
    const std::string raw = encode(record, m_file->content->record(recno));
    File& file = m_file->file();
    file.writeAt(layout.headerLength + static_cast<std::uint64_t>(recno - 1) * layout.recordLength,
                 raw.data(), raw.size());
    stampHeader(file, m_file->env().today(), std::nullopt);
    m_file->content->rewritten(recno, raw);
    wrote();
}

void DbfTable::markDeleted(RecNo recno) {
    checkWritable();
    refresh();
    checkRecNo(recno);
    if (m_file->content->isDeleted(recno)) return;
    const bool ownLock = m_lockedRecords.count(recno) != 0;
    if (!ownLock) acquire(lockOffsets::record(recno), lockedRecordMessage());
    HeldLock recordLock(*m_file, lockOffsets::record(recno), !ownLock);
    const DbfLayout& layout = m_file->content->layout();
    std::string raw(m_file->content->record(recno));
    raw[0] = '*';
    File& file = m_file->file();
    file.writeAt(layout.headerLength + static_cast<std::uint64_t>(recno - 1) * layout.recordLength,
                 "*", 1);
    stampHeader(file, m_file->env().today(), std::nullopt);
    m_file->content->rewritten(recno, raw);
    wrote();
}

void DbfTable::empty() {
    // Everything the emptying needs, before its first byte: a read-only memo file found only
    // when its turn came would leave the records gone and the memo file as it was.
    checkWritable();
    if (m_file->memo && !m_file->memo->writable())
        throw fileError(m_file->memo->name(), "o arquivo é somente de leitura");
    // The whole lock range: no other process may be editing, appending or emptying.
    if (!tryPatiently(Patience::Table,
                      [&] { return m_file->lock(0, lockOffsets::wholeTableEnd()); }))
        throw DbfError(lockedTableMessage());
    struct Unlock {
        SharedTableFile& file;
        ~Unlock() { file.unlock(0, lockOffsets::wholeTableEnd()); }
    } unlock{*m_file};

    // The count goes to zero first: from then on no record points into the memo file, which
    // is reset last.
    File& file = m_file->file();
    const std::uint32_t headerLength = m_file->content->layout().headerLength;
    stampHeader(file, m_file->env().today(), 0);
    file.truncate(headerLength);
    file.writeAt(headerLength, "\x1A", 1);
    if (m_file->memo) m_file->memo->reset();
    flush();
    m_file->content.reset();
    refresh();
}

void DbfTable::lockRecord(RecNo recno) {
    refresh();
    checkRecNo(recno);
    if (m_lockedRecords.count(recno)) return;
    acquire(lockOffsets::record(recno), lockedRecordMessage());
    m_lockedRecords.insert(recno);
    // What the record holds now that no one else can change it.
    refresh();
}

namespace {

class AllLocksHold : public Table::Hold {
public:
    explicit AllLocksHold(std::shared_ptr<SharedTableFile> file) : m_file(std::move(file)) {}
    ~AllLocksHold() override { m_file->releaseAllLocks(); }

private:
    std::shared_ptr<SharedTableFile> m_file;
};

}  // namespace

std::unique_ptr<Table::Hold> DbfTable::holdAgainstOtherWriters() {
    if (!tryPatiently(Patience::Table, [&] { return m_file->holdAllLocks(); }))
        throw DbfError(lockedTableMessage());
    auto hold = std::make_unique<AllLocksHold>(m_file);
    // What the file holds now that no one else can change it (refresh() looks no more).
    reload(TableCache::stampOf(m_file->file()));
    return hold;
}

void DbfTable::unlockRecord(RecNo recno) {
    if (m_lockedRecords.erase(recno)) m_file->unlock(lockOffsets::record(recno), 1);
}

void DbfTable::flush() {
    m_file->markDirty();
    m_file->sync();
}

}  // namespace dbase
