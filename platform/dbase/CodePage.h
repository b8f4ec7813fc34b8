#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dbase {

// One single-byte code page of a table file, converting to and from the Windows-1252 texts
// that cross the engine's interface. Both directions are byte tables filled once through
// iconv, so a conversion is a lookup per byte.
class CodePage {
public:
    // The code page number (437, 850, 1252 ...); an unknown one behaves as 1252.
    static const CodePage& get(int number);
    // The code page a language driver id names; nullopt for 0 and unknown ids.
    static std::optional<int> fromDriverId(std::uint8_t ldid);
    // The code page a level-7 driver name ("DBWINUS0", "DB850PT0") names.
    static std::optional<int> fromDriverName(std::string_view name);

    int number() const { return m_number; }
    // True for Windows-1252 itself: texts pass unchanged.
    bool isIdentity() const { return m_identity; }

    // Stored bytes to Windows-1252; a character Windows-1252 lacks reads as '?'.
    std::string toWindows(std::string_view stored) const;
    // The same for one stored byte.
    char toWindows(char stored) const {
        const std::int16_t c = m_toWindows[static_cast<unsigned char>(stored)];
        return c < 0 ? '?' : static_cast<char>(c);
    }
    void toWindowsInPlace(std::string& text) const;
    // toWindows(stored) into `out`, reusing its room.
    void toWindowsInto(std::string_view stored, std::string& out) const;
    // Windows-1252 to stored bytes; nullopt when some character has no place in this page.
    std::optional<std::string> fromWindows(std::string_view text) const;

private:
    explicit CodePage(int number);

    int m_number;
    bool m_identity = false;
    std::array<std::int16_t, 256> m_toWindows{};    // -1: no Windows-1252 character
    std::array<std::int16_t, 256> m_fromWindows{};  // -1: not in this page
};

}  // namespace dbase
