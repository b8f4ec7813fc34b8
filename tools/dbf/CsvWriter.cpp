#include "tools/dbf/CsvWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/text/Windows1252.h"

namespace dbftool {
namespace {

constexpr std::size_t kBlock = 1 << 20;

// The UTF-8 bytes of every Windows-1252 byte (up to 3), their count in [3].
const std::array<std::array<char, 4>, 256>& utf8OfWindows1252() {
    static const auto table = [] {
        std::array<std::array<char, 4>, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const std::string utf8 = text::windows1252ToUtf8(std::string_view(&byte, 1));
            std::memcpy(t[b].data(), utf8.data(), utf8.size());
            t[b][3] = static_cast<char>(utf8.size());
        }
        return t;
    }();
    return table;
}

// Sixteen bytes at a time (eight without SSE2): which of them make the field quoted (a comma,
// a quote, CR, LF) and which need more than a copy (a quote, and with `high` any byte above
// 0x7F), as bit masks of the block's bytes.
struct Block {
    unsigned quoting;
    unsigned special;
};

#if defined(__SSE2__)
constexpr std::ptrdiff_t kStep = 16;
static_assert(kStep <= static_cast<std::ptrdiff_t>(CsvWriter::kPadding));

Block scan(const char* p, bool high) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')),
                                        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                     _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
    const unsigned quotes = static_cast<unsigned>(_mm_movemask_epi8(quote));
    return {quotes | static_cast<unsigned>(_mm_movemask_epi8(breaks)),
            quotes | (high ? static_cast<unsigned>(_mm_movemask_epi8(v)) : 0u)};
}
#else
constexpr std::ptrdiff_t kStep = 8;

bool isQuoting(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }

Block scan(const char* p, bool high) {
    Block b{0, 0};
    for (int i = 0; i < 8; ++i) {
        if (isQuoting(p[i])) b.quoting |= 1u << i;
        if (p[i] == '"' || (high && static_cast<unsigned char>(p[i]) >= 0x80)) b.special |= 1u << i;
    }
    return b;
}
#endif

}  // namespace

CsvWriter::CsvWriter(std::ostream& out)
    : m_out(out), m_buffer(new char[kBlock]), m_capacity(kBlock) {}

CsvWriter::~CsvWriter() {
    try {
        flush();
    } catch (...) {  // a stream set to throw; the caller who wants to know calls flush()
    }
}

void CsvWriter::writeRow(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) *room(1) = ',', ++m_used;
        field(fields[i], false);
    }
    endRow();
}

void CsvWriter::writeWindows1252Row(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) *room(1) = ',', ++m_used;
        field(fields[i], true);
    }
    endRow();
}

char* CsvWriter::room(std::size_t n) {
    if (m_used + n <= m_capacity) return m_buffer.get() + m_used;
    handOver();
    if (n > m_capacity) {  // one field larger than the block
        m_buffer.reset(new char[n]);
        m_capacity = n;
    }
    return m_buffer.get();
}

void CsvWriter::handOver() {
    if (m_used > 0) m_out.write(m_buffer.get(), static_cast<std::streamsize>(m_used));
    m_used = 0;
}

// One pass over the field, a block at a time: bytes that need nothing done are copied as they
// are, up to the next one that does (a quote is doubled, a Windows-1252 byte above 0x7F
// replaced by its UTF-8 bytes). The text goes one byte in, leaving room for the opening quote;
// a field that turns out to need none is moved back over it.
void CsvWriter::field(std::string_view bytes, bool fromWindows1252, std::size_t readable) {
    char* const start = room(bytes.size() * 3 + 2 + kStep);  // the most a field can grow to
    char* out = start + 1;
    const auto& utf8 = utf8OfWindows1252();
    bool quoted = false;
    const auto one = [&](char c) {
        if (c == '"') {
            *out++ = '"';
            *out++ = '"';
        } else if (fromWindows1252 && static_cast<unsigned char>(c) >= 0x80) {
            const auto& u = utf8[static_cast<unsigned char>(c)];
            std::memcpy(out, u.data(), 3);
            out += u[3];
        } else {
            *out++ = c;
        }
    };
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    char tail[kStep];
    while (p < end) {
        // The last bytes of the field are scanned from a padded copy: a short field (most of
        // a film's) takes one block, not a byte at a time.
        const std::ptrdiff_t n = std::min(end - p, kStep);
        const char* src = p;
        if (n < kStep && bytes.data() + readable - p < kStep) {
            std::memset(tail, 'x', sizeof tail);
            std::memcpy(tail, p, static_cast<std::size_t>(n));
            src = tail;
        }
        const unsigned inField = n < kStep ? (1u << n) - 1 : ~0u;
        Block b = scan(src, fromWindows1252);
        b.quoting &= inField;
        b.special &= inField;
        std::memcpy(out, src, kStep);  // room holds it
        if (!b.special) {
            quoted |= b.quoting != 0;
            out += n;
            p += n;
            continue;
        }
        const int first = __builtin_ctz(b.special);
        quoted |= (b.quoting & ((2u << first) - 1)) != 0;  // up to and with the special byte
        out += first;
        one(p[first]);
        p += first + 1;
    }
    if (quoted) {
        *start = '"';
        *out++ = '"';
    } else {
        std::memmove(start, start + 1, static_cast<std::size_t>(out - start - 1));
        --out;
    }
    m_used += static_cast<std::size_t>(out - start);
}

void CsvWriter::addWindows1252Field(std::string_view bytes, std::size_t readable) {
    if (m_rowStarted) *room(1) = ',', ++m_used;
    m_rowStarted = true;
    field(bytes, true, readable);
}

void CsvWriter::endRow() {
    m_rowStarted = false;
    char* out = room(2);
    out[0] = '\r';
    out[1] = '\n';
    m_used += 2;
    if (m_used >= kBlock / 2) handOver();
}

void CsvWriter::flush() {
    handOver();
    m_out.flush();
}

}  // namespace dbftool
