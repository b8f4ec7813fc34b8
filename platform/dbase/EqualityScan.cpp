#include "platform/dbase/EqualityScan.h"

#include <algorithm>
#include <cstring>

#include "platform/dbase/TableContent.h"

namespace dbase {

namespace {

// How many records ahead the terms' fields are asked for: a record's few cache lines are
// compared in a few nanoseconds, a line from memory takes about a hundred.
constexpr RecNo kPrefetchAhead = 12;

// What one stored byte must be, as a word's three masks see it.
struct ByteRule {
    unsigned char keep;
    unsigned char pad;
    unsigned char expect;
};
constexpr ByteRule kAnyByte{0x00, 0x00, 0x00};
constexpr ByteRule kPadByte{0xFF, 0x20, 0x20};  // a blank or a NUL: only those OR 0x20 give 0x20
constexpr ByteRule exactly(unsigned char byte) { return {0xFF, 0x00, byte}; }

std::uint64_t load(const char* bytes, std::uint32_t length) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, length < 8 ? length : 8);
    return word;
}

}  // namespace

bool EqualityScan::passes(const Word& word, const char* field, std::uint32_t length) {
    return ((load(field + word.at, length) & word.keep) | word.pad) == word.expect;
}

EqualityScan::EqualityScan(const TableContent& content,
                           const std::vector<std::pair<int, std::string>>& terms)
    : m_content(content) {
    const CodePage& page = content.codec().page();
    for (int b = 0; b < 256; ++b)
        m_decoded[b] = static_cast<unsigned char>(page.toWindows(static_cast<char>(b)));
    const DbfLayout& layout = content.layout();
    for (const auto& [field, value] : terms) {
        if (layout.fields[field].type == 'C') {
            addTextTerm(field, value);
            continue;
        }
        Term term;
        term.field = field;
        term.offset = layout.offsets[field];
        term.length = static_cast<std::uint32_t>(layout.fields[field].length);
        term.value = value;
        m_terms.push_back(std::move(term));
    }
    for (const Term& term : m_terms) {
        if (std::find(m_prefetch.begin(), m_prefetch.end(), term.offset) == m_prefetch.end())
            m_prefetch.push_back(term.offset);
    }
}

void EqualityScan::addTextTerm(int field, const std::string& value) {
    const DbfLayout& layout = m_content.layout();
    Term term;
    term.field = field;
    term.offset = layout.offsets[field];
    term.length = static_cast<std::uint32_t>(layout.fields[field].length);
    term.value = value;
    term.exact = true;
    // The decoded text is the stored bytes before their trailing blanks and NULs, one
    // character per byte: a value longer than the field is never there.
    if (value.size() > term.length) return;
    std::vector<ByteRule> rules(term.length, kPadByte);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const bool last = i + 1 == value.size();
        int found = 0;
        unsigned char byte = 0;
        for (int b = 0; b < 256; ++b) {
            if (m_decoded[b] != static_cast<unsigned char>(value[i])) continue;
            // The text's last stored byte is not a blank or a NUL: those were trimmed.
            if (last && (b == ' ' || b == '\0')) continue;
            ++found;
            byte = static_cast<unsigned char>(b);
        }
        if (found == 0) return;
        if (found == 1) {
            rules[i] = exactly(byte);
        } else {
            rules[i] = kAnyByte;
            term.exact = false;
        }
    }
    // Words at every eighth byte; a field whose length is no multiple of eight ends with a
    // word over its last eight bytes, and one shorter than eight is a single word of it.
    std::vector<std::uint32_t> starts;
    for (std::uint32_t at = 0; at + 8 <= term.length; at += 8) starts.push_back(at);
    if (term.length % 8 != 0) starts.push_back(term.length < 8 ? 0 : term.length - 8);
    term.firstWord = static_cast<std::uint32_t>(m_words.size());
    term.words = static_cast<std::uint32_t>(starts.size());
    for (const std::uint32_t at : starts) {
        Word word{at, 0, 0, 0};
        for (std::uint32_t j = 0; j < 8 && at + j < term.length; ++j) {
            const ByteRule& rule = rules[at + j];
            word.keep |= std::uint64_t{rule.keep} << (8 * j);
            word.pad |= std::uint64_t{rule.pad} << (8 * j);
            word.expect |= std::uint64_t{rule.expect} << (8 * j);
        }
        m_words.push_back(word);
    }
    term.head = m_words[term.firstWord];
    m_terms.push_back(std::move(term));
}

bool EqualityScan::matchesPastHead(const Term& term, const char* record,
                                   std::string& scratch) const {
    const char* bytes = record + term.offset;
    if (term.words != 0) {
        for (std::uint32_t w = term.firstWord + 1; w < term.firstWord + term.words; ++w) {
            if (!passes(m_words[w], bytes, term.length)) return false;
        }
        if (term.exact) return true;
    }
    return m_content.codec().decodeView(term.field, std::string_view(bytes, term.length),
                                        scratch) == term.value;
}

std::vector<RecNo> EqualityScan::run() const {
    std::vector<RecNo> out;
    const RecNo count = m_content.count();
    if (m_terms.empty() || count == 0) return out;
    const char* records = m_content.record(1).data();
    const std::size_t length = m_content.layout().recordLength;
    std::string scratch;
    for (RecNo n = 0; n < count; ++n) {
        const char* record = records + static_cast<std::size_t>(n) * length;
        if (n + kPrefetchAhead < count) {
            const char* ahead = record + kPrefetchAhead * length;
            for (const std::uint32_t offset : m_prefetch) __builtin_prefetch(ahead + offset);
        }
        for (const Term& term : m_terms) {
            if (term.words != 0 && !passes(term.head, record + term.offset, term.length)) continue;
            if (!matchesPastHead(term, record, scratch)) continue;
            if (record[0] != '*') out.push_back(n + 1);
            break;
        }
    }
    return out;
}

}  // namespace dbase
