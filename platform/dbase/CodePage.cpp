/*
 * Converts text between a table's single-byte code page and Windows-1252 through two 256-entry
 * tables, one for each direction. Pages are built on first request, kept for the life of the
 * program and shared by reference. The driver id and driver name functions give the number to pass
 * to get(). Reading replaces a character without a counterpart, while writing refuses the whole
 * text.
 */
#include "platform/dbase/CodePage.h"

#include <iconv.h>

#include <map>
#include <memory>
#include <mutex>

namespace dbase {

namespace {

// Converts one byte from one iconv charset to another; -1 when it has no counterpart.
std::int16_t convertByte(iconv_t cd, unsigned char byte) {
    char in[1] = {static_cast<char>(byte)};
    // Room for more than one byte, so a longer result is seen and rejected below instead of
    // failing for lack of space.
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    // Puts the descriptor back in its initial state, so a byte that failed to convert can't affect
    // the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return -1;
    if (sizeof out - outLeft != 1) return -1;
    return static_cast<unsigned char>(out[0]);
}

// When iconv doesn't offer the pair of charsets, each byte maps to itself.
void fillTable(std::array<std::int16_t, 256>& table, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    for (int b = 0; b < 256; ++b) {
        table[b] = cd == reinterpret_cast<iconv_t>(-1)
                       ? static_cast<std::int16_t>(b)
                       : convertByte(cd, static_cast<unsigned char>(b));
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
}

bool known(int number) {
    switch (number) {
        case 437:
        case 850:
        case 852:
        case 860:
        case 866:
        case 1250:
        case 1251:
        case 1253:
        case 1254:
        case 1257:
            return true;
        default:
            return false;
    }
}

}  // namespace

const CodePage& CodePage::get(int number) {
    // The mutex covers both the lookup and the building of a page, so two threads can't build the
    // same one. The map owns the pages and never drops one, so returned references stay valid.
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CodePage>> pages;
    // Replaced before the lookup, so unknown numbers share the one 1252 page and number() reports
    // 1252 for them.
    if (!known(number)) number = 1252;
    std::lock_guard lock(mutex);
    auto& page = pages[number];
    if (!page) page.reset(new CodePage(number));
    return *page;
}

CodePage::CodePage(int number) : m_number(number) {
    if (number == 1252) {
        // The engine's own text form: bytes pass unchanged, including the five that
        // Windows-1252 leaves undefined.
        for (int b = 0; b < 256; ++b)
            m_toWindows[b] = m_fromWindows[b] = static_cast<std::int16_t>(b);
        m_identity = true;
        return;
    }
    const std::string name = "CP" + std::to_string(number);
    fillTable(m_toWindows, "CP1252", name.c_str());
    fillTable(m_fromWindows, name.c_str(), "CP1252");
    // Control characters and ASCII are the same everywhere.
    for (int b = 0; b < 128; ++b) m_toWindows[b] = m_fromWindows[b] = static_cast<std::int16_t>(b);
}

std::optional<int> CodePage::fromDriverId(std::uint8_t ldid) {
    switch (ldid) {
        case 0x01:
        case 0x1B:
            return 437;
        case 0x02:
        case 0x37:
        case 0x25:
            return 850;
        case 0x24:
            return 860;
        case 0x03:
        case 0x57:
        case 0x58:
        case 0x59:
            return 1252;
        case 0x1F:
        case 0x22:
        case 0x23:
        case 0x64:
            return 852;
        case 0x26:
        case 0x65:
            return 866;
        case 0xC8:
            return 1250;
        case 0xC9:
            return 1251;
        case 0xCA:
            return 1254;
        case 0xCB:
            return 1253;
        case 0xCC:
            return 1257;
        default:
            return std::nullopt;
    }
}

// "DB850PT0" loses its "DB", the digits are read up to the 'P', and the result is 850; "DBWINUS0"
// gives 1252. The prefixes must be in capitals. The number isn't checked against the known pages
// here; get() does that.
std::optional<int> CodePage::fromDriverName(std::string_view name) {
    if (name.size() < 3 || name.substr(0, 2) != "DB") return std::nullopt;
    name.remove_prefix(2);
    if (name.substr(0, 3) == "WIN") return 1252;
    int number = 0;
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
        number = number * 10 + (name[digits] - '0');
        ++digits;
        // No code page has more than five digits; a longer number names none.
        if (digits > 5) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    return number;
}

std::string CodePage::toWindows(std::string_view stored) const {
    std::string out(stored);
    toWindowsInPlace(out);
    return out;
}

void CodePage::toWindowsInto(std::string_view stored, std::string& out) const {
    out.assign(stored);
    toWindowsInPlace(out);
}

// One byte becomes exactly one byte, so the length and the field's column positions hold.
void CodePage::toWindowsInPlace(std::string& text) const {
    if (m_identity) return;
    for (char& c : text) c = toWindows(c);
}

std::optional<std::string> CodePage::fromWindows(std::string_view text) const {
    if (m_identity) return std::string(text);
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast to unsigned char keeps bytes from 0x80 up from becoming negative indices where
        // char is signed.
        const std::int16_t c = m_fromWindows[static_cast<unsigned char>(text[i])];
        if (c < 0) return std::nullopt;
        out[i] = static_cast<char>(c);
    }
    return out;
}

}  // namespace dbase
