#include "platform/dbase/TableContent.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#include "platform/dbase/DbfMessages.h"
#include "platform/dbase/EqualityScan.h"
#include "platform/dbase/Invariant.h"

namespace dbase {

namespace {

// Whether `index` lists `recno` under `value`.
[[maybe_unused]] bool lists(const ValueIndex& index, std::string_view value, RecNo recno) {
    const std::vector<RecNo> group = index.find(value);
    return std::binary_search(group.begin(), group.end(), recno);
}

// Asks for huge pages under a large buffer: filling 30 MB of fresh small pages costs more in
// page faults than reading the file does. Only a hint; the kernel may say no.
void preferHugePages(RecordBuffer& buffer) {
    constexpr std::uintptr_t kHuge = 2u << 20;
    if (buffer.capacity() < 4 * kHuge) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t to = (begin + buffer.capacity()) & ~(kHuge - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace

std::shared_ptr<TableContent> TableContent::load(File& file, const RecordCheck& check) {
    // The stamp first: a change made while we read shows up as a stale stamp, never as
    // missed bytes.
    const FileStamp before = file.stamp();
    DbfLayout layout = DbfLayout::parse(file);
    std::shared_ptr<TableContent> content(new TableContent(layout, file.name()));
    const std::size_t length = layout.recordLength;
    const RecNo present = layout.recordsPresent(before.size);
    content->m_records.reserve(static_cast<std::size_t>(present) * length);
    preferHugePages(content->m_records);
    // Read straight into the buffer (its bytes are never written before the read), in pieces
    // that fit the processor's caches, so that each piece is looked at while it is there.
    content->m_records.setSize(static_cast<std::size_t>(present) * length);
    constexpr std::size_t kPieceBytes = 256 * 1024;
    const RecNo perPiece = static_cast<RecNo>(std::max<std::size_t>(1, kPieceBytes / length));
    char* const records = content->m_records.data();
    RecNo count = 0;
    for (bool more = present > 0; more;) {
        const RecNo wanted = std::min<RecNo>(perPiece, present - count);
        const std::size_t got =
            file.readAt(layout.headerLength + static_cast<std::uint64_t>(count) * length,
                        records + static_cast<std::size_t>(count) * length, wanted * length);
        const RecNo whole = static_cast<RecNo>(got / length);
        more = whole == wanted && count + whole < present;
        // An end-of-file mark where a record should start ends the records, as other readers
        // see it.
        RecNo kept = 0;
        while (kept < whole && records[static_cast<std::size_t>(count + kept) * length] != '\x1A')
            ++kept;
        if (kept < whole) more = false;
        content->m_count = count + kept;
        if (check && kept > 0) check(*content, count + 1, count + kept);
        count += kept;
    }
    content->m_records.setSize(static_cast<std::size_t>(count) * length);
    content->m_count = count;
    content->m_stamp = TableStamp{before, layout.headerCount};
    content->checkInvariants(0);
    return content;
}

TableContent::TableContent(DbfLayout layout, const std::string& fileName)
    : m_layout(std::move(layout)), m_codec(m_layout, fileName) {}

ValueIndex& TableContent::emptyIndex(int field) {
    return m_indexes
        .try_emplace(field,
                     [this, field](RecNo recno, std::string& scratch) {
                         return m_codec.decodeView(field, this->field(recno, field), scratch);
                     })
        .first->second;
}

std::vector<RecNo> TableContent::findEqual(const std::vector<std::pair<int, std::string>>& terms) {
    // Each field once, counting a scan for those without an index; those whose scans have
    // paid for it get it now.
    std::vector<int> fields, paid;
    bool scan = false;
    for (const auto& term : terms) {
        const int field = term.first;
        if (std::find(fields.begin(), fields.end(), field) != fields.end()) continue;
        fields.push_back(field);
        if (hasIndex(field)) continue;
        int& scans = m_scans[field];
        if (scans >= kScansBeforeIndex) {
            paid.push_back(field);
        } else {
            ++scans;
            scan = true;
        }
    }
    if (!paid.empty()) {
        buildIndexes(paid);
        for (int field : paid) m_scans.erase(field);
        checkInvariants(0);
    }
    if (scan) return EqualityScan(*this, terms).run();
    if (terms.size() == 1)
        return m_indexes.find(terms.front().first)->second.find(terms.front().second);
    // A record may stand under several terms (an actor in two slots of one film): stored
    // order, each record once.
    std::vector<RecNo> out;
    for (const auto& [field, value] : terms) {
        const std::vector<RecNo> found = m_indexes.find(field)->second.find(value);
        out.insert(out.end(), found.begin(), found.end());
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void TableContent::buildIndexes(const std::vector<int>& fields) {
    std::vector<std::pair<int, ValueIndex*>> missing;
    for (int field : fields) {
        if (m_indexes.count(field)) continue;
        if (std::any_of(missing.begin(), missing.end(),
                        [field](const auto& m) { return m.first == field; }))
            continue;
        missing.emplace_back(field, &emptyIndex(field));
    }
    if (missing.empty()) return;
    std::vector<RecNo> live;
    live.reserve(m_count);
    for (RecNo n = 1; n <= m_count; ++n)
        if (!isDeleted(n)) live.push_back(n);
    for (const auto& entry : missing) entry.second->build(live);
}

void TableContent::appended(std::string_view raw) {
    m_records.append(raw);
    ++m_count;
    if (raw[0] != '*') {
        std::string scratch;
        for (auto& [field, index] : m_indexes)
            index.add(m_codec.decodeView(field, this->field(m_count, field), scratch), m_count);
    }
    checkInvariants(m_count);
}

void TableContent::rewritten(RecNo recno, std::string_view raw) {
    const bool wasLive = !isDeleted(recno);
    const bool isLive = raw[0] != '*';
    // Each index's values before and after, then the new bytes in place: an index finds a
    // group's value in its first record, so the bytes must be the new ones before any add.
    std::vector<std::pair<std::string, std::string>> values;
    values.reserve(m_indexes.size());
    for (const auto& entry : m_indexes) {
        const int field = entry.first;
        const auto& f = m_layout.fields[field];
        values.emplace_back(m_codec.decode(field, this->field(recno, field)),
                            m_codec.decode(field, raw.substr(m_layout.offsets[field],
                                                             static_cast<std::size_t>(f.length))));
    }
    m_records.overwrite(static_cast<std::size_t>(recno - 1) * m_layout.recordLength, raw);
    std::size_t i = 0;
    for (auto& entry : m_indexes) {
        const auto& [before, after] = values[i++];
        ValueIndex& index = entry.second;
        if (wasLive && (!isLive || before != after)) index.remove(before, recno);
        if (isLive && (!wasLive || before != after)) index.add(after, recno);
    }
    checkInvariants(recno, values);
}

void TableContent::checkInvariants(
    [[maybe_unused]] RecNo recno,
    [[maybe_unused]] const std::vector<std::pair<std::string, std::string>>& rewrites) const {
#ifdef FILMOTECA_CHECK_INVARIANTS
    FILMOTECA_INVARIANT(m_records.size() ==
                        static_cast<std::size_t>(m_count) * m_layout.recordLength);
    for (const auto& entry : m_indexes) FILMOTECA_INVARIANT(m_scans.count(entry.first) == 0);
    if (recno == 0) return;
    // Every index lists the record exactly when it is live, under the value it holds now and
    // under no value it held before.
    const bool live = !isDeleted(recno);
    std::string scratch;
    std::size_t i = 0;
    for (const auto& [field, index] : m_indexes) {
        const std::string now(m_codec.decodeView(field, this->field(recno, field), scratch));
        FILMOTECA_INVARIANT(lists(index, now, recno) == live);
        if (i < rewrites.size() && rewrites[i].first != now)
            FILMOTECA_INVARIANT(!lists(index, rewrites[i].first, recno));
        ++i;
    }
#endif
}

}  // namespace dbase
