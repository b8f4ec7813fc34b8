#include "tools/dbf/CsvWriter.h"

#include <array>
#include <cstdint>
#include <cstring>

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

// Eight bytes at a time: whether any of them is `c` (exact, by the zero-byte test).
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

constexpr std::uint64_t zeroByteIn(std::uint64_t w) { return (w - kOnes) & ~w & kHighBits; }
constexpr std::uint64_t byteIn(std::uint64_t w, char c) {
    return zeroByteIn(w ^ (kOnes * static_cast<unsigned char>(c)));
}

std::uint64_t word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

bool quotingByte(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }

bool needsQuotes(std::string_view bytes) {
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    for (; end - p >= 8; p += 8) {
        const std::uint64_t w = word(p);
        if (byteIn(w, ',') | byteIn(w, '"') | byteIn(w, '\r') | byteIn(w, '\n')) return true;
    }
    for (; p < end; ++p) {
        if (quotingByte(*p)) return true;
    }
    return false;
}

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

// Eight bytes at a time: bytes that need nothing done are copied as they are, up to the next
// one that does: a quote is doubled, a Windows-1252 byte above 0x7F replaced by its UTF-8 bytes.
void CsvWriter::field(std::string_view bytes, bool fromWindows1252) {
    const bool quoted = needsQuotes(bytes);
    char* const start = room(bytes.size() * 3 + 2);  // the most a field can grow to
    char* out = start;
    if (quoted) *out++ = '"';
    const auto& utf8 = utf8OfWindows1252();
    const std::uint64_t high = fromWindows1252 ? kHighBits : 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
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
    while (end - p >= 8) {
        const std::uint64_t w = word(p);
        const std::uint64_t special = (w & high) | byteIn(w, '"');
        std::memcpy(out, p, 8);  // room holds it: at least 8 bytes of the field are left
        if (!special) {
            out += 8;
            p += 8;
            continue;
        }
        // The lowest flagged byte is exact (the zero-byte test errs only above a true match).
        const int first = __builtin_ctzll(special) / 8;
        out += first;
        one(p[first]);
        p += first + 1;
    }
    for (; p < end; ++p) one(*p);
    if (quoted) *out++ = '"';
    m_used += static_cast<std::size_t>(out - start);
}

void CsvWriter::endRow() {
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
