/*
 * Reads one table through two Python modules and through our engine, bringing all three to rows of
 * UTF-8 texts. Each script prints one line per record, with values escaped and separated by \x1e;
 * runPython returns that output and parseRows splits and unescapes it. engineRecords builds the
 * same shape from a dbase::Table, and expectSameRecords then compares two such lists row by row. A
 * script that fails yields an empty output, and so an empty list, besides the failure runPython
 * adds.
 */
#include "PeerRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "DbaseTestSupport.h"

namespace dbtest {

namespace {

// The order of the type tests matters: Python's bool is a kind of int and datetime a kind of date,
// so the narrower type is asked first. unicode_escape turns line breaks and any \x1e inside a
// value into plain ASCII escapes, so a memo of several lines stays on one output line and the
// separators stay unambiguous.
const char* kDbfreadDump = R"PY(
import codecs, sys, datetime, decimal, dbfread
# Bytes a code page leaves undefined read as the C1 control of the same value, as ours do.
def c1(e):
    if isinstance(e, UnicodeDecodeError):
        return chr(e.object[e.start]), e.start + 1
    ch = ord(e.object[e.start])
    return (bytes([ch]) if 0x80 <= ch < 0xA0 else b'?'), e.start + 1
codecs.register_error('c1', c1)
path, encoding = sys.argv[1], sys.argv[2]
# Records as (name, value) pairs: a table may hold two fields of one name.
table = dbfread.DBF(path, encoding=encoding, char_decode_errors='c1', recfactory=list)
def text(field, value):
    if value is None:
        return ''
    if field.type in '0GPBQW' and not (field.type == 'B' and table.dbversion in (0x30, 0x31, 0x32)):
        return '\x01'
    if isinstance(value, bool):
        return 'T' if value else 'F'
    if isinstance(value, datetime.datetime):
        return value.strftime('%Y%m%d %H:%M:%S')
    if isinstance(value, datetime.date):
        return value.strftime('%Y%m%d')
    if isinstance(value, (bytes, bytearray)):
        return '\x01'
    if isinstance(value, (int, float, decimal.Decimal)):
        return repr(float(value)) if isinstance(value, float) else str(value)
    # texts: what survives the trip through Windows-1252
    return value.encode('cp1252', 'c1').decode('cp1252', 'c1')
for record in table:
    values = [text(f, value) for f, (name, value) in zip(table.fields, record)]
    print('\x1e'.join(v.encode('unicode_escape').decode('ascii') for v in values))
)PY";

// Each row has one value more than the table has fields, because the deletion mark comes first.
// Truth values are tested before numbers, or True would come out as "True" instead of "T".
// Trailing blanks are cut from texts, as they are only column padding.
const char* kDbfDump = R"PY(
import sys, datetime, decimal, dbf
table = dbf.Table(sys.argv[1])
table.open(dbf.READ_ONLY)
def text(value):
    if value is None or value is dbf.Unknown or value is dbf.Null:
        return ''
    if value is True or value is dbf.Truth:
        return 'T'
    if value is False or value is dbf.Falsth:
        return 'F'
    if isinstance(value, (dbf.Date, datetime.date)):
        return value.strftime('%Y%m%d') if value else ''
    if isinstance(value, (bytes, bytearray)):
        return '\x01'
    if isinstance(value, (int, float, decimal.Decimal)):
        return str(value)
    return str(value).rstrip()
for record in table:
    values = ['*' if dbf.is_deleted(record) else ''] + [text(record[i]) for i in range(len(table.field_names))]
    print('\x1e'.join(v.encode('unicode_escape').decode('ascii') for v in values))
table.close()
)PY";

// Declared ahead because the two public readers below call it before its definition.
std::vector<std::vector<std::string>> parseRows(const std::string& output);

// Works in two passes: escapes become code points first, then the code points are written as
// UTF-8.
std::string unescape(const std::string& s) {
    // The Python side escapes with unicode_escape; decode \\, \n, \t, \r, \xNN, \uNNNN.
    std::u32string cps;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (s[i] != '\\' || i + 1 == s.size()) {
            cps += static_cast<unsigned char>(s[i]);
            continue;
        }
        const char k = s[++i];
        // On entry i stands on the letter after the backslash; afterwards it stands on the last
        // digit, so the loop's ++i moves to the next character. For \xe9 it reads "e9", returns
        // 233 and moves i by 2.
        auto hex = [&](int n) {
            const char32_t v =
                static_cast<char32_t>(std::strtoul(s.substr(i + 1, n).c_str(), nullptr, 16));
            i += n;
            return v;
        };
        if (k == 'n')
            cps += U'\n';
        else if (k == 't')
            cps += U'\t';
        else if (k == 'r')
            cps += U'\r';
        else if (k == 'x')
            cps += hex(2);
        else if (k == 'u')
            cps += hex(4);
        else if (k == 'U')
            cps += hex(8);
        else
            cps += static_cast<char32_t>(k);
    }
    std::string out;
    for (char32_t cp : cps) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // Two bytes: é, 0xE9, gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Three bytes: the euro sign, 0x20AC, gives E2 82 AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The whole text must be a number: "12" passes, "12a" does not. The empty text is refused first,
// because strtod would stop at its start, which is also its end, and a blank would pass as 0.
bool asNumber(const std::string& s, double& value) {
    if (s.empty()) return false;
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

}  // namespace

std::vector<std::vector<std::string>> dbfreadRecords(const std::string& path,
                                                     const std::string& encoding) {
    return parseRows(runPython(kDbfreadDump, {path, encoding}));
}

std::vector<std::vector<std::string>> dbfRecords(const std::string& path) {
    return parseRows(runPython(kDbfDump, {path}));
}

namespace {

std::vector<std::vector<std::string>> parseRows(const std::string& output) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> row;
        std::size_t start = 0;
        while (true) {
            const auto sep = line.find('\x1e', start);
            // On the last value sep is npos, and the huge length is cut to the end of the line by
            // substr. An empty line still gives a row with one empty value, so a blank record of a
            // one-field table is counted.
            row.push_back(unescape(line.substr(start, sep - start)));
            if (sep == std::string::npos) break;
            start = sep + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::vector<std::vector<std::string>> engineRecords(dbase::Table& table) {
    std::vector<std::vector<std::string>> rows;
    for (dbase::RecNo n : table.select(nullptr)) {
        std::vector<std::string> row;
        // Our values are Windows-1252 bytes and the peers' are UTF-8, so they are converted before
        // any comparison.
        for (const auto& value : table.read(n).values) row.push_back(toUtf8(value));
        rows.push_back(std::move(row));
    }
    return rows;
}

void expectSameRecords(const std::vector<std::vector<std::string>>& ours,
                       const std::vector<std::vector<std::string>>& theirs,
                       const std::string& what) {
    // A failed ASSERT leaves this function, so the loops can index both lists with the same r and
    // f.
    ASSERT_EQ(ours.size(), theirs.size()) << what << ": live record counts differ";
    int reported = 0;
    for (std::size_t r = 0; r < ours.size() && reported < 5; ++r) {
        ASSERT_EQ(ours[r].size(), theirs[r].size()) << what;
        for (std::size_t f = 0; f < ours[r].size() && reported < 5; ++f) {
            const std::string& a = ours[r][f];
            const std::string& b = theirs[r][f];
            // "\x01" on their side marks a binary value, which passes whatever ours holds.
            if (b == "\x01" || a == b) continue;
            double x, y;
            // The tolerance is relative for large numbers and absolute below 1: 1e-3 for 1000000,
            // 1e-9 for 0.5. It lets "2.50" equal "2.5", which differ as texts.
            if (asNumber(a, x) && asNumber(b, y) &&
                std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y)))
                continue;
            // The record number is the row's place among the rows compared, from 1, not its number
            // in the file; fields count from 0.
            ADD_FAILURE() << what << ", record " << r + 1 << ", field " << f << ": ours \"" << a
                          << "\", dbfread \"" << b << "\"";
            ++reported;
        }
    }
}

}  // namespace dbtest
