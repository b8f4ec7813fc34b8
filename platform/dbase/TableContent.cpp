#include "platform/dbase/TableContent.h"

#include "platform/dbase/DbfMessages.h"

namespace dbase {

std::shared_ptr<TableContent> TableContent::load(File& file) {
    // The stamp first: a change made while we read shows up as a stale stamp, never as
    // missed bytes.
    const FileStamp before = file.stamp();
    DbfLayout layout = DbfLayout::parse(file);
    std::shared_ptr<TableContent> content(new TableContent(layout, file.name()));
    const RecNo present = layout.recordsPresent(before.size);
    content->m_records.resize(static_cast<std::size_t>(present) * layout.recordLength);
    const std::size_t got =
        file.readAt(layout.headerLength, content->m_records.data(), content->m_records.size());
    RecNo count = static_cast<RecNo>(got / layout.recordLength);
    // An end-of-file mark where a record should start ends the records, as other readers
    // see it.
    for (RecNo n = 0; n < count; ++n) {
        if (content->m_records[static_cast<std::size_t>(n) * layout.recordLength] == '\x1A') {
            count = n;
            break;
        }
    }
    content->m_records.resize(static_cast<std::size_t>(count) * layout.recordLength);
    content->m_count = count;
    content->m_stamp = TableStamp{before, layout.headerCount};
    return content;
}

TableContent::TableContent(DbfLayout layout, const std::string& fileName)
    : m_layout(std::move(layout)), m_codec(m_layout, fileName) {}

std::string_view TableContent::record(RecNo recno) const {
    return std::string_view(m_records).substr(
        static_cast<std::size_t>(recno - 1) * m_layout.recordLength, m_layout.recordLength);
}

std::string_view TableContent::field(RecNo recno, int field) const {
    return record(recno).substr(m_layout.offsets[field],
                                static_cast<std::size_t>(m_layout.fields[field].length));
}

const ValueIndex& TableContent::index(int field) {
    auto [it, fresh] = m_indexes.try_emplace(field);
    if (fresh) {
        for (RecNo n = 1; n <= m_count; ++n) {
            if (!isDeleted(n)) it->second.add(m_codec.decode(field, this->field(n, field)), n);
        }
    }
    return it->second;
}

void TableContent::appended(std::string_view raw) {
    m_records.append(raw);
    ++m_count;
    if (raw[0] == '*') return;
    for (auto& [field, index] : m_indexes)
        index.add(m_codec.decode(field, this->field(m_count, field)), m_count);
}

void TableContent::rewritten(RecNo recno, std::string_view raw) {
    const bool wasLive = !isDeleted(recno);
    const bool isLive = raw[0] != '*';
    for (auto& [field, index] : m_indexes) {
        const auto& f = m_layout.fields[field];
        const std::string before = m_codec.decode(field, this->field(recno, field));
        const std::string after = m_codec.decode(
            field, raw.substr(m_layout.offsets[field], static_cast<std::size_t>(f.length)));
        if (wasLive && (!isLive || before != after)) index.remove(before, recno);
        if (isLive && (!wasLive || before != after)) index.add(after, recno);
    }
    m_records.replace(static_cast<std::size_t>(recno - 1) * m_layout.recordLength,
                      m_layout.recordLength, raw);
}

}  // namespace dbase
