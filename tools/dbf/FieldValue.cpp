/*
 * Converts one typed value to the text a record holds, with toRecordValue choosing the helper by
 * the field's type letter. The helpers for numbers, dates and logicals trim the value, match all
 * of it against an accepted form and return it, in most cases normalised. Blank input is valid for
 * them and gives an empty string. Refusals go through badValue, which quotes the value as it was
 * typed, not the trimmed copy.
 */
#include "tools/dbf/FieldValue.h"

#include <cerrno>
#include <cstdlib>
#include <regex>

#include "platform/text/Windows1252.h"
#include "tools/dbf/ToolError.h"

namespace dbftool {
namespace {

ToolError badValue(const dbase::FieldInfo& f, std::string_view value, const std::string& why) {
    return ToolError("Campo " + f.name + ": valor \"" + std::string(value) + "\" inválido: " + why);
}

// Strips spaces only: a tab or line break stays in the text and makes the forms below refuse it.
std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

std::string toWindows1252(const dbase::FieldInfo& f, std::string_view utf8) {
    auto bytes = text::utf8ToWindows1252(utf8);
    if (!bytes)
        throw badValue(f, utf8, "tem caractere que o Windows-1252 não representa (ou não é UTF-8)");
    return *bytes;
}

// Trailing blanks go before the width test, so "abc  " fits a field of 3. The width is counted in
// Windows-1252 bytes: "é" takes one there, though it came as two in UTF-8.
std::string character(const dbase::FieldInfo& f, std::string_view utf8) {
    std::string bytes = toWindows1252(f, utf8);
    while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    if (static_cast<int>(bytes.size()) > f.length)
        throw badValue(f, utf8,
                       std::to_string(bytes.size()) + " caracteres não cabem na largura " +
                           std::to_string(f.length));
    return bytes;
}

// Decimal text: optional sign, digits, optional point and digits. `decimals` < 0: any number.
std::string decimal(const dbase::FieldInfo& f, std::string_view value, int decimals) {
    std::string s = trimmed(value);
    if (s.empty()) return s;
    static const std::regex form(R"([+-]?(\d+(\.\d*)?|\.\d+))");
    if (!std::regex_match(s, form)) throw badValue(f, value, "não é um número (use ponto decimal)");
    // The match has proved that a digit is present, so the edits below cannot leave the text
    // empty.
    if (s.front() == '+') s.erase(0, 1);
    if (s.back() == '.') s.pop_back();
    // A bare point gains its zero: .5 becomes 0.5 and -.5 becomes -0.5.
    if (s.front() == '.' || s.rfind("-.", 0) == 0) s.insert(s.find('.'), "0");
    const auto point = s.find('.');
    int given = point == std::string::npos ? 0 : static_cast<int>(s.size() - point - 1);
    // Only zeros beyond the field's decimals are dropped, since they carry no value. With 2
    // decimals, 1.500 becomes 1.50, while 1.505 stops at its 5 with 3 still given and is refused
    // below. A number without a point has 0 given, so the zeros of 100 are not touched.
    for (; given > decimals && decimals >= 0 && s.back() == '0'; --given) s.pop_back();  // 1.500
    // With 0 decimals, 3.00 has been cut to "3." by now and still has to lose its point.
    if (s.back() == '.') s.pop_back();
    if (decimals >= 0 && given > decimals)
        throw badValue(f, value,
                       "o campo guarda " + std::to_string(decimals) + " casa(s) decimal(is)");
    return s;
}

std::string integer(const dbase::FieldInfo& f, std::string_view value) {
    std::string s = trimmed(value);
    if (s.empty()) return s;
    static const std::regex form(R"([+-]?\d+)");
    if (!std::regex_match(s, form)) throw badValue(f, value, "não é um número inteiro");
    // strtoll tells overflow through errno and does not clear it on success, so a value left by an
    // earlier call would look like a failure.
    errno = 0;
    const long long n = std::strtoll(s.c_str(), nullptr, 10);
    if (errno == ERANGE || n < -2147483647LL || n > 2147483647LL)
        throw badValue(f, value, "fora do intervalo de um inteiro de 32 bits");
    // Printing the parsed number normalises it: +007 becomes 7.
    return std::to_string(n);
}

std::string floating(const dbase::FieldInfo& f, std::string_view value) {
    std::string s = trimmed(value);
    if (s.empty()) return s;
    static const std::regex form(R"([+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?)");
    if (!std::regex_match(s, form)) throw badValue(f, value, "não é um número (use ponto decimal)");
    // Returned as typed apart from the outer spaces: an exponent or a plus sign stays, unlike in
    // decimal.
    return s;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool validDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1) return false;
    // The month must be tested first, as it indexes the table. 29 February passes in 2024 and 2000
    // (28 + 1) but not in 1900, which divides by 100 and not by 400.
    return d <= days[m - 1] + (m == 2 && isLeap(y) ? 1 : 0);
}

// YYYYMMDD or YYYY-MM-DD, stored as YYYYMMDD.
std::string date(const dbase::FieldInfo& f, std::string_view value) {
    std::string s = trimmed(value);
    if (s.empty()) return s;
    static const std::regex form(R"((\d{4})-?(\d{2})-?(\d{2}))");
    std::smatch m;
    // Each dash is optional on its own in the form, so 2024-0115 matches as well. Nine characters
    // means exactly one dash, and the length test refuses it; none gives 8 and both give 10.
    if (!std::regex_match(s, m, form) || (s.size() == 9))
        throw badValue(f, value, "data deve ser AAAAMMDD ou AAAA-MM-DD");
    if (!validDate(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])))
        throw badValue(f, value, "data inexistente");
    return m[1].str() + m[2].str() + m[3].str();
}

std::string timestamp(const dbase::FieldInfo& f, std::string_view value) {
    std::string s = trimmed(value);
    if (s.empty()) return s;
    static const std::regex form(R"((\d{4})-?(\d{2})-?(\d{2})[ T](\d{2}):(\d{2}):(\d{2}))");
    std::smatch m;
    if (!std::regex_match(s, m, form))
        throw badValue(f, value, "data e hora devem ser AAAAMMDD HH:MM:SS");
    if (!validDate(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])) || std::stoi(m[4]) > 23 ||
        std::stoi(m[5]) > 59 || std::stoi(m[6]) > 59)
        throw badValue(f, value, "data ou hora inexistente");
    // Rebuilt from the groups, so 2024-01-15T08:30:00 is stored as 20240115 08:30:00.
    return m[1].str() + m[2].str() + m[3].str() + " " + m[4].str() + ":" + m[5].str() + ":" +
           m[6].str();
}

std::string logical(const dbase::FieldInfo& f, std::string_view value) {
    const std::string s = trimmed(value);
    // Empty stands for undefined, which is kept apart from F.
    if (s.empty() || s == "?") return {};
    if (s.size() == 1) {
        switch (s[0]) {
            case 'T':
            case 't':
            case 'Y':
            case 'y':
            case 'S':
            case 's':
                return "T";
            case 'F':
            case 'f':
            case 'N':
            case 'n':
                return "F";
        }
    }
    throw badValue(f, value,
                   "lógico deve ser T ou F (também S/N, Y/N; vazio ou ? para indefinido)");
}

}  // namespace

std::string toRecordValue(const dbase::FieldInfo& f, std::string_view utf8) {
    switch (f.type) {
        case 'C':
            return character(f, utf8);
        // Memo text keeps its trailing blanks and has no width to fit, so it skips the tests made
        // for C.
        case 'M':
            return toWindows1252(f, utf8);
        case 'N':
        case 'F':
            return decimal(f, utf8, f.decimals);
        case 'Y':
            // This type always keeps 4 decimals, whatever the field descriptor says.
            return decimal(f, utf8, 4);
        case 'I':
        case '+':
            return integer(f, utf8);
        case 'O':
            return floating(f, utf8);
        case 'D':
            return date(f, utf8);
        case '@':
        case 'T':
            return timestamp(f, utf8);
        case 'L':
            return logical(f, utf8);
        default:
            throw ToolError("Campo " + f.name + ": campos do tipo " + std::string(1, f.type) +
                            " não são escritos por esta ferramenta");
    }
}

}  // namespace dbftool
