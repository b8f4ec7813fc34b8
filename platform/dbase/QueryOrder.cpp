#include "platform/dbase/QueryOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>

#include "platform/dbase/PtBrCollator.h"

namespace dbase {
namespace {

// A key whose byte order is the numeric order: blanks first, then negatives, then the rest;
// a double's bits, flipped so that unsigned byte comparison orders them.
std::string numericKey(const std::string& value) {
    if (value.find_first_not_of(' ') == std::string::npos) return std::string();
    const double d = std::strtod(value.c_str(), nullptr);
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof d);
    std::memcpy(&bits, &d, sizeof bits);
    bits = (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
    std::string key(9, '\1');  // the leading byte puts every number after the blanks
    for (int i = 0; i < 8; ++i) key[1 + i] = static_cast<char>(bits >> (56 - 8 * i));
    return key;
}

std::string keyOf(const std::string& value, const FieldInfo& info) {
    if (info.isText()) return PtBrCollator::instance().sortKey(value);
    if (info.isNumeric()) return numericKey(value);
    return value;
}

}  // namespace

void sortRowsBy(std::vector<Record>& rows, int field, const FieldInfo& info) {
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows) keys.push_back(keyOf(row.values.at(field), info));

    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    std::vector<Record> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : order) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

}  // namespace dbase
