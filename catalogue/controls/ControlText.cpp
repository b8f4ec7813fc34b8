/*
 * Converts text between the Windows-1252 bytes the controls work with and the QString the screen
 * shows, and compares such bytes without regard to case. Both case functions go through one
 * 256-entry table built on first use, so folding is one lookup per byte and keeps a text's length.
 * Turning screen text into bytes can fail, which callers see either as nullopt or as an exception.
 */
#include "catalogue/controls/ControlText.h"

#include <array>

#include "catalogue/ConversionError.h"
#include "platform/text/Windows1252.h"

namespace catalogue {

namespace {

// Lower case of every Windows-1252 byte, through its Unicode letter ("É" -> "é", "Š" -> "š").
const std::array<unsigned char, 256>& foldTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char32_t cp = text::windows1252CodePoint(static_cast<unsigned char>(b));
            const char32_t lower = QChar::toLower(cp);
            const auto folded = text::windows1252Byte(lower);
            // A letter whose lower case has no byte of its own stays as it is, so every entry is
            // usable.
            t[b] = folded ? *folded : static_cast<unsigned char>(b);
        }
        return t;
    }();
    return table;
}

}  // namespace

QString toScreen(std::string_view windows1252) {
    return QString::fromStdString(text::windows1252ToUtf8(windows1252));
}

std::optional<std::string> fromScreen(const QString& text) {
    return text::utf8ToWindows1252(text.toStdString());
}

std::string fromScreenForStoring(const QString& text) {
    if (auto bytes = fromScreen(text)) return *bytes;
    throw ConversionError("O texto tem caracteres que não podem ser gravados");
}

bool representable(QChar c) {
    // A surrogate is half of a character beyond U+FFFF, and Windows-1252 holds none of those.
    if (c.isSurrogate()) return false;
    return text::windows1252Byte(c.unicode()).has_value();
}

std::string foldCase(std::string_view windows1252) {
    const auto& table = foldTable();
    std::string out(windows1252.size(), '\0');
    for (size_t i = 0; i < windows1252.size(); ++i)
        out[i] = static_cast<char>(table[static_cast<unsigned char>(windows1252[i])]);
    return out;
}

bool startsWithFolded(std::string_view value, std::string_view foldedPrefix) {
    // Has to come first, since the loop reads `value` up to the prefix's length. An empty prefix
    // matches every value.
    if (value.size() < foldedPrefix.size()) return false;
    const auto& table = foldTable();
    for (size_t i = 0; i < foldedPrefix.size(); ++i)
        if (table[static_cast<unsigned char>(value[i])] !=
            static_cast<unsigned char>(foldedPrefix[i]))
            return false;
    return true;
}

}  // namespace catalogue
