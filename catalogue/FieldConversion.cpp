/*
 * Converts between the text a record stores and the text or number a view works with. Reading goes
 * through displayText or toNumber, writing through fromText or fromNumber. Both directions share
 * parseNumber, so they accept the same spellings. Text for a numeric field is parsed first and
 * then handed to fromNumber, which picks the format for the column type.
 */
#include "catalogue/FieldConversion.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "catalogue/ConversionError.h"
#include "platform/text/Windows1252.h"

namespace catalogue::fieldconversion {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the shape digits[sep digits][e[sign]digits] with at least one digit before the
// exponent, and returns it with ',' turned into '.'; nullopt when the shape is wrong.
std::optional<std::string> canonicalUnsigned(std::string_view text) {
    std::string out;
    size_t i = 0;
    int mantissaDigits = 0;
    bool separatorSeen = false;
    // Digits on both sides of the separator count, so "5." and ",5" pass and "." fails. A second
    // separator ends the loop: "1.234,5" stops at the comma and is refused by the length check at
    // the end.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            ++mantissaDigits;
            out += c;
        } else if ((c == '.' || c == ',') && !separatorSeen) {
            separatorSeen = true;
            out += '.';
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
        int exponentDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i, ++exponentDigits) out += text[i];
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    return out;
}

std::string formatted(const char* format, double value) {
    // Large enough for the biggest finite double in fixed notation: 309 digits, a sign and the
    // four decimals of "%.4f" with their point.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string notAFloat(std::string_view text) {
    return "'" + text::windows1252ToUtf8(text) + "' não é um valor de ponto flutuante válido";
}

// "-0" and "-0.00" are written as plain zeros.
std::string withoutNegativeZero(std::string text) {
    // Only '-', '0' and '.' means the value is zero: "-0.00" loses its sign, while "-0.01"
    // contains a 1 and keeps it.
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::optional<std::string> canonical = canonicalUnsigned(text);
    if (!canonical) return std::nullopt;
    double value = 0;
    const char* end = canonical->data() + canonical->size();
    const auto result = std::from_chars(canonical->data(), end, value);
    // A number beyond the range of a double, such as "1e999", is refused here instead of becoming
    // infinity.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::string displayText(const dbase::FieldInfo& field, const std::string& stored) {
    if (!field.isNumeric()) return stored;
    const std::optional<double> value = parseNumber(stored);
    if (!value) return "";
    // Fifteen significant digits hide binary rounding noise, and %g drops trailing zeros: "12.50"
    // is shown as "12.5".
    return withoutNegativeZero(formatted("%.15g", *value));
}

double toNumber(const dbase::FieldInfo& field, const std::string& stored) {
    if (trimmed(stored).empty()) return 0;
    const std::optional<double> value = parseNumber(stored);
    if (value) return *value;
    if (field.isNumeric()) return 0;
    throw ConversionError(notAFloat(stored));
}

std::string fromText(const dbase::FieldInfo& field, std::string_view text) {
    if (field.isNumeric()) {
        if (trimmed(text).empty()) return "";
        const std::optional<double> value = parseNumber(text);
        if (!value) throw ConversionError(notAFloat(text));
        return fromNumber(field, *value);
    }
    // Windows-1252 has one byte per character, so a cut at any byte leaves whole characters.
    if (field.type == 'C' && field.length >= 0 && text.size() > size_t(field.length))
        text = text.substr(0, size_t(field.length));
    return std::string(text);
}

std::string fromNumber(const dbase::FieldInfo& field, double value) {
    if (!field.isNumeric()) throw ConversionError("Campo '" + field.name + "' não é numérico");
    if (!std::isfinite(value)) throw ConversionError(notAFloat(formatted("%g", value)));
    switch (field.type) {
        case 'N':
        case 'F': {
            char buffer[400];
            // Rounds to the column's decimals: 1.256 with two decimals is stored as "1.26".
            std::snprintf(buffer, sizeof buffer, "%.*f", field.decimals, value);
            return withoutNegativeZero(buffer);
        }
        case 'I':
        case '+':
            // Halves go away from zero, so 2.5 is stored as "3"; "%.0f" alone would round it to
            // the even 2.
            return withoutNegativeZero(formatted("%.0f", std::round(value)));
        case 'Y':
            return withoutNegativeZero(formatted("%.4f", value));
        default:
            // Seventeen significant digits are enough to read the same double back.
            return withoutNegativeZero(formatted("%.17g", value));
    }
}

}  // namespace catalogue::fieldconversion
