/*
 * Converts single fields between a record's stored bytes and the text the engine works with.
 * decode chooses the conversion by type letter and table level, since one letter can mean
 * different bytes at different levels; decodeViewConverting gives the same text while avoiding a
 * new string where it can. In the other direction encode checks and stores a text, with
 * formatDecimal first bringing numbers to the field's decimals, and blank writes the empty form. A
 * memo field holds just a block number, handled by storedMemoBlock and encodeMemoBlock. Values
 * that cannot be stored end in fieldFault, which throws.
 */
#include "platform/dbase/FieldCodec.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dbase/ByteOrder.h"
#include "platform/dbase/DbfMessages.h"
#include "platform/dbase/StoredPad.h"

namespace dbase {

namespace {

using byteOrder::be32;
using byteOrder::be64;
using byteOrder::le32;
using byteOrder::le64;

// True for an empty `raw`, so callers that care test for that first. Sets containing a NUL must be
// passed as a string_view with an explicit length, because a plain literal would end at the NUL.
bool allBytes(std::string_view raw, std::string_view allowed) {
    for (char c : raw) {
        if (allowed.find(c) == std::string_view::npos) return false;
    }
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\0'; }

// `s` without blanks and NULs at either end.
std::string_view trim(std::string_view s) {
    s = trimStoredPad(s);
    std::size_t first = 0;
    while (first < s.size() && isBlank(s[first])) ++first;
    return s.substr(first);
}

// to_chars writes the shortest text that reads back as the same double, whatever the locale. Very
// large or small values may come out with an exponent, a form formatDecimal accepts.
std::string doubleText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Level 7 keeps signed numbers so that their bytes sort like their values: the sign bit is
// flipped for positives and every bit inverted for negatives.
double orderedDouble(std::uint64_t bits) {
    // 1.0 is stored as BFF0000000000000 and loses its top bit to become 3FF0000000000000; -1.0 is
    // stored as 400FFFFFFFFFFFFF and is inverted back to BFF0000000000000.
    bits = (bits & 0x8000000000000000ULL) ? (bits & 0x7FFFFFFFFFFFFFFFULL) : ~bits;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Days since 0001-01-01 (proleptic Gregorian) to "YYYYMMDD".
std::string civilDate(std::int64_t days) {
    // Shift to days since 0000-03-01, then the usual era arithmetic.
    std::int64_t z = days + 306;
    // An era is 400 years, 146097 days. Division truncates toward zero, so a negative z is moved
    // down first to make the era round down and leave `doe` in 0 to 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March, which puts the leap day at the end of the year. For days = 0, doy
    // is 306 and mp is 10, giving day 1 of month 1; January and February then belong to the next
    // year, hence "00010101".
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld%02lld%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d));
    return buffer;
}

// The time is cut to whole seconds: 3723999 ms gives " 01:02:03". Hours wrap at 24 without moving
// the date on, so a full 86400000 ms shows as midnight of the same day.
std::string timestampText(std::int64_t days, std::int64_t ms) {
    if (ms < 0) ms = 0;
    const std::int64_t seconds = ms / 1000;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %02lld:%02lld:%02lld",
                  static_cast<long long>(seconds / 3600 % 24),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return civilDate(days) + buffer;
}

// Julian day number of 0001-01-01.
constexpr std::int64_t kJulianOfYearOne = 1721426;

}  // namespace

// Gives `text` with exactly `decimals` places, or an empty string when it is blank or not a
// number. A point or a comma is accepted as the decimal mark. Plain numbers are rounded on their
// digits, never through a double, so a value such as 2.345 is not disturbed by its binary form.
std::string formatDecimal(std::string_view text, int decimals) {
    text = trim(text);
    if (text.empty()) return {};
    bool negative = false;
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    std::string whole, fraction;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') whole += text[i++];
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') fraction += text[i++];
    }
    // A lone sign or decimal mark has no digits and is not a number.
    if (whole.empty() && fraction.empty()) return {};
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return {};
        // Scientific notation: through a double, which is exact enough for what fits a field.
        std::string plain(text);
        std::replace(plain.begin(), plain.end(), ',', '.');
        char* end = nullptr;
        const double value = std::strtod(plain.c_str(), &end);
        // strtod must consume the whole text, so "1e5x" is refused, as is a value that overflows
        // to infinity.
        if (end != plain.c_str() + plain.size() || !std::isfinite(value)) return {};
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        std::string out = buffer;
        // A tiny negative value prints as "-0.00"; the sign is dropped so that zero has one form.
        if (out.find_first_not_of("-0.") == std::string::npos && out[0] == '-') out.erase(0, 1);
        return out;
    }
    // Round half away from zero on the decimal digits themselves.
    std::string digits = whole + fraction;
    const std::size_t wholeLength = whole.size();
    fraction.resize(std::max<std::size_t>(fraction.size(), static_cast<std::size_t>(decimals)),
                    '0');
    digits = whole + fraction;
    // `keep` counts the digits that stay, and the one after them decides the rounding. "2,345"
    // with two decimals keeps "234", sees the 5 and ends as "2.35".
    const std::size_t keep = wholeLength + static_cast<std::size_t>(decimals);
    const bool roundUp = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    std::string number = "0" + digits;  // room for a carry
    if (roundUp) {
        // The carry runs leftward through the nines. 9.995 with two decimals gives "0999", which
        // becomes "1000" and then "10.00"; the leading zero added above means the loop always
        // finds a digit to raise.
        std::size_t k = number.size();
        while (k-- > 0) {
            if (number[k] == '9') {
                number[k] = '0';
            } else {
                ++number[k];
                break;
            }
        }
    }
    std::string intPart = number.substr(0, number.size() - static_cast<std::size_t>(decimals));
    const std::string fracPart = number.substr(number.size() - static_cast<std::size_t>(decimals));
    // Removes the extra zero and any typed ones, but leaves one digit before the point: ".5"
    // becomes "0.5".
    const auto firstDigit = intPart.find_first_not_of('0');
    intPart = firstDigit == std::string::npos ? "0" : intPart.substr(firstDigit);
    std::string out = intPart;
    if (decimals > 0) out += "." + fracPart;
    // Tested after rounding, so "-0.001" with two decimals gives "0.00" without a sign.
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    return (negative && !zero ? "-" : "") + out;
}

FieldCodec::FieldCodec(const DbfLayout& layout, const std::string& fileName)
    : m_layout(layout), m_page(CodePage::get(layout.codePage)), m_fileName(fileName) {
    // One entry per field, in layout order: true where a text field's bytes already are the
    // decoded characters.
    for (const FieldInfo& f : m_layout.fields)
        m_textInPlace.push_back(f.type == 'C' && m_page.isIdentity());
}

// Always throws, and callers count on it: encode dereferences the converted text right after the
// check that calls this.
void FieldCodec::fieldFault(int field, const std::string& what) const {
    throw fileError(m_fileName, "campo " + m_layout.fields[field].name + ": " + what);
}

// `raw` must be the field's whole stored width, because the binary types read four or eight bytes
// from it without checking its size. An empty result stands for a field with no value.
std::string FieldCodec::decode(int field, std::string_view raw) const {
    const FieldInfo& f = m_layout.fields[field];
    const auto* u = reinterpret_cast<const unsigned char*>(raw.data());
    const bool level7 = m_layout.level == Level::Dbase7;
    switch (f.type) {
        case 'C': {
            return m_page.toWindows(trimStoredPad(raw));
        }
        case 'V': {
            // Visual FoxPro keeps the used length in the last byte when the text is shorter.
            const unsigned used = u[raw.size() - 1];
            std::string_view text = raw;
            // The last byte counts as a length only if everything between the used part and it is
            // padding; otherwise it is part of the text. In a ten-byte field, "abc", six pad bytes
            // and a final 3 give "abc".
            if (used < raw.size() - 1 &&
                allBytes(raw.substr(used, raw.size() - 1 - used), std::string_view("\0 ", 2))) {
                text = raw.substr(0, used);
            }
            const auto last = text.find_last_not_of(std::string_view("\0 ", 2));
            return last == std::string_view::npos ? std::string()
                                                  : m_page.toWindows(text.substr(0, last + 1));
        }
        case 'N':
        case 'F': {
            const std::string_view t = trim(raw);
            // A field filled with asterisks holds no number and reads as empty.
            if (t.empty() || allBytes(t, "*")) return {};
            return std::string(t);
        }
        case 'D':
            // Blanks, stray characters and all zeros read as no date.
            if (allBytes(raw, "0123456789") && !allBytes(raw, "0")) return std::string(raw);
            return {};
        case 'L':
            switch (raw[0]) {
                case 'T':
                case 't':
                case 'Y':
                case 'y':
                    return "T";
                case 'F':
                case 'f':
                case 'N':
                case 'n':
                    return "F";
                default:
                    return {};
            }
        case 'I':
        case '+':
            // Level 7 integers are big-endian with the sign bit flipped, so 5 is stored as 80 00
            // 00 05. All-zero bytes mean empty there, while at the other levels they are the
            // number 0.
            if (level7) {
                if (allBytes(raw, std::string_view("\0", 1))) return {};
                return std::to_string(static_cast<std::int32_t>(be32(u) ^ 0x80000000U));
            }
            return std::to_string(static_cast<std::int32_t>(le32(u)));
        case 'O':
            if (allBytes(raw, std::string_view("\0", 1))) return {};
            if (level7) return doubleText(orderedDouble(be64(u)));
            {
                const std::uint64_t bits = le64(u);
                double value;
                std::memcpy(&value, &bits, sizeof value);
                return doubleText(value);
            }
        case 'B':
            if (m_layout.level != Level::VisualFoxPro) return {};
            {
                const std::uint64_t bits = le64(u);
                double value;
                std::memcpy(&value, &bits, sizeof value);
                return doubleText(value);
            }
        case 'Y': {
            // Currency: a 64-bit integer of ten-thousandths.
            const auto value = static_cast<std::int64_t>(le64(u));
            // Negating in unsigned arithmetic also works for the lowest 64-bit value, which has no
            // positive counterpart.
            const std::uint64_t magnitude =
                value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
            std::string text = value < 0 ? "-" : "";
            text += std::to_string(magnitude / 10000);
            // Adding 10000 keeps leading zeros of the fraction: a stored 10500 has remainder 500,
            // becomes "10500", then "0500", and the result is "1.05".
            std::string fraction = std::to_string(10000 + magnitude % 10000).substr(1);
            while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
            return fraction.empty() ? text : text + "." + fraction;
        }
        case 'T': {
            if (allBytes(raw, std::string_view("\0 ", 2))) return {};
            const std::uint32_t day = le32(u);
            if (day == 0) return {};
            // The first four bytes are a Julian day number and the next four the milliseconds
            // within that day; day 1721426 becomes 0001-01-01.
            return timestampText(static_cast<std::int64_t>(day) - kJulianOfYearOne, le32(u + 4));
        }
        case '@': {
            if (allBytes(raw, std::string_view("\0", 1))) return {};
            const double ms = orderedDouble(be64(u));
            // The bounds also keep the conversion to a 64-bit integer within range.
            if (!std::isfinite(ms) || ms < 0 || ms > 4e14) return {};
            const auto whole = static_cast<std::int64_t>(ms);
            // Day 1 of this count is 0001-01-01, which civilDate calls day 0, hence the
            // subtraction.
            return timestampText(whole / 86400000 - 1, whole % 86400000);
        }
        default:
            return {};
    }
}

// The view points into `raw` or into `scratch`, so it lasts only until either changes. Each
// shortcut must give the same text as decode for that type; a change to one has to be made in the
// other.
std::string_view FieldCodec::decodeViewConverting(int field, std::string_view raw,
                                                  std::string& scratch) const {
    // The forms that are the stored bytes themselves, trimmed: no string is made (decode
    // gives the same text).
    switch (m_layout.fields[field].type) {
        case 'C': {
            const std::string_view text = trimStoredPad(raw);
            if (m_page.isIdentity()) return text;
            // Converted into the caller's buffer, which keeps its room from one record to the
            // next: a walk over many records allocates once.
            m_page.toWindowsInto(text, scratch);
            return scratch;
        }
        case 'N':
        case 'F': {
            const std::string_view t = trim(raw);
            // This single test covers both a blank field and one full of asterisks.
            if (t.find_first_not_of('*') == std::string_view::npos) return {};
            return t;
        }
        case 'D': {
            bool digits = true, zeros = true;
            for (char c : raw) {
                digits = digits && c >= '0' && c <= '9';
                zeros = zeros && c == '0';
            }
            if (digits && !zeros) return raw;
            return {};
        }
        default:
            break;
    }
    scratch = decode(field, raw);
    return scratch;
}

// Gives 0 for a blank field and nullopt for bytes that are no block number, such as letters or
// digits split by a blank.
std::optional<std::uint32_t> FieldCodec::storedMemoBlock(std::string_view raw) const {
    if (m_layout.binaryMemoPointers() && raw.size() == 4) {
        return le32(raw.data());
    }
    // Pad, digits, pad, in one pass: every record's memo fields are read this way when a table
    // is loaded (its pointers checked).
    std::size_t i = 0;
    while (i < raw.size() && isBlank(raw[i])) ++i;
    std::uint64_t block = 0;
    for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; ++i) {
        block = block * 10 + static_cast<std::uint64_t>(raw[i] - '0');
        // Checked after every digit, so the 64-bit sum cannot overflow. A number too big for 32
        // bits becomes the highest block rather than wrapping round to a low one that could belong
        // to another memo.
        if (block > 0xFFFFFFFFULL) return 0xFFFFFFFFU;
    }
    for (; i < raw.size(); ++i)
        if (!isBlank(raw[i])) return std::nullopt;
    return static_cast<std::uint32_t>(block);
}

void FieldCodec::encodeMemoBlock(int field, std::uint32_t block, char* raw) const {
    const int width = m_layout.fields[field].length;
    if (m_layout.binaryMemoPointers() && width == 4) {
        byteOrder::putLe32(raw, block);
        return;
    }
    std::memset(raw, ' ', static_cast<std::size_t>(width));
    // Block 0 means no memo and is left as blanks; the binary form stores it as four zero bytes.
    if (block == 0) return;
    const std::string digits = std::to_string(block);
    // The digits are right-aligned: block 57 in a ten-byte field is eight blanks and "57".
    std::memcpy(raw + width - static_cast<int>(digits.size()), digits.data(), digits.size());
}

// Types kept in binary get zeros, since blanks would read back as a value; the rest get blanks.
// Type B is binary only in Visual FoxPro tables.
void FieldCodec::blank(int field, char* raw) const {
    const FieldInfo& f = m_layout.fields[field];
    const auto width = static_cast<std::size_t>(f.length);
    switch (f.type) {
        case 'I':
        case '+':
        case 'O':
        case '@':
        case 'T':
        case 'Y':
        case '0':
        case 'Q':
            std::memset(raw, 0, width);
            return;
        case 'B':
            std::memset(raw, m_layout.level == Level::VisualFoxPro ? 0 : ' ', width);
            return;
        case 'M':
        case 'G':
        case 'P':
        case 'W':
            encodeMemoBlock(field, 0, raw);
            return;
        default:
            std::memset(raw, ' ', width);
    }
}

void FieldCodec::encodeNumber(int field, std::string_view text, char* raw) const {
    const FieldInfo& f = m_layout.fields[field];
    if (trim(text).empty()) {
        std::memset(raw, ' ', static_cast<std::size_t>(f.length));
        return;
    }
    const std::string number = formatDecimal(text, f.decimals);
    if (number.empty()) fieldFault(field, "valor numérico inválido: \"" + std::string(text) + "\"");
    // Measured after rounding, which can add a digit: "99.96" with one decimal becomes "100.0" and
    // no longer fits a field of four.
    if (number.size() > static_cast<std::size_t>(f.length)) {
        fieldFault(field, "o número " + number + " não cabe no campo (" + std::to_string(f.length) +
                              " posições)");
    }
    std::memset(raw, ' ', static_cast<std::size_t>(f.length));
    std::memcpy(raw + f.length - static_cast<int>(number.size()), number.data(), number.size());
}

// Writes exactly the field's width at `raw`, or throws through fieldFault before touching it.
void FieldCodec::encode(int field, std::string_view text, char* raw) const {
    const FieldInfo& f = m_layout.fields[field];
    const auto width = static_cast<std::size_t>(f.length);
    switch (f.type) {
        case 'C': {
            const auto stored = m_page.fromWindows(text);
            if (!stored) {
                fieldFault(field, "o texto tem caracteres que a página de código " +
                                      std::to_string(m_page.number()) +
                                      " da tabela não representa");
            }
            std::memset(raw, ' ', width);
            // A text longer than the field is cut to its width; a shorter one keeps the blanks set
            // above.
            std::memcpy(raw, stored->data(), std::min(width, stored->size()));
            return;
        }
        case 'N':
        case 'F':
            encodeNumber(field, text, raw);
            return;
        case 'D': {
            const std::string_view t = trim(text);
            if (t.empty()) {
                std::memset(raw, ' ', width);
                return;
            }
            // Month and day are taken only from a text of eight characters, so nothing past its
            // end is read. Characters that are not digits give meaningless numbers here, and the
            // allBytes test below refuses them.
            const int month = t.size() == 8 ? (t[4] - '0') * 10 + (t[5] - '0') : 0;
            const int day = t.size() == 8 ? (t[6] - '0') * 10 + (t[7] - '0') : 0;
            if (t.size() != 8 || !allBytes(t, "0123456789") || month < 1 || month > 12 || day < 1 ||
                day > 31) {
                fieldFault(field, "data inválida: \"" + std::string(text) + "\"");
            }
            std::memcpy(raw, t.data(), 8);
            return;
        }
        case 'L': {
            // Trimming also removes NULs, which strchr would otherwise match against the end of
            // its list. S is accepted as true and stored as T, the letter decode knows.
            const std::string_view t = trim(text);
            if (t.empty())
                raw[0] = ' ';
            else if (t.size() == 1 && std::strchr("TtYySs", t[0]))
                raw[0] = 'T';
            else if (t.size() == 1 && std::strchr("FfNn", t[0]))
                raw[0] = 'F';
            else
                fieldFault(field, "valor lógico inválido: \"" + std::string(text) + "\"");
            return;
        }
        case 'I': {
            const std::string_view t = trim(text);
            if (t.empty()) {
                std::memset(raw, 0, width);
                return;
            }
            // Nine decimals bring any fraction into view: "7,0" becomes "7.000000000" and is
            // accepted as 7, while "7.5" becomes "7.500000000" and is refused rather than rounded.
            const std::string exact = formatDecimal(t, 9);
            long long value = 0;
            const bool whole =
                exact.size() > 10 && exact.compare(exact.size() - 10, 10, ".000000000") == 0;
            const auto parsed =
                std::from_chars(exact.data(), exact.data() + exact.size() - 10, value);
            if (!whole || parsed.ec != std::errc() || value < INT32_MIN || value > INT32_MAX) {
                fieldFault(field, "valor inteiro inválido: \"" + std::string(text) + "\"");
            }
            auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
            if (m_layout.level == Level::Dbase7) {
                // Flipping the sign bit makes the bytes sort like the numbers: -1 is stored as 7F
                // FF FF FF, just below 0 as 80 00 00 00.
                bits ^= 0x80000000U;
                byteOrder::putBe32(raw, bits);
            } else {
                byteOrder::putLe32(raw, bits);
            }
            return;
        }
        default:
            // The remaining types can be read or blanked but not written from text; a memo field's
            // pointer is stored by encodeMemoBlock instead.
            fieldFault(field, std::string("campos do tipo ") + f.type + " não podem ser gravados");
    }
}

}  // namespace dbase
