#include "platform/dbase/QueryOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>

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

std::vector<std::uint32_t> sortOrder(const std::vector<Record>& rows, int field,
                                     const FieldInfo& info) {
    // Every key in one buffer, row i's from start[i] to start[i + 1].
    std::string keys;
    std::vector<std::size_t> start;
    start.reserve(rows.size() + 1);
    const PtBrCollator* collator = info.isText() ? &PtBrCollator::instance() : nullptr;
    for (const auto& row : rows) {
        start.push_back(keys.size());
        if (collator)
            collator->appendSortKey(row.values.at(field), keys);
        else
            keys += keyOf(row.values.at(field), info);
    }
    start.push_back(keys.size());
    const auto key = [&](std::uint32_t i) {
        return std::string_view(keys.data() + start[i], start[i + 1] - start[i]);
    };

    std::vector<std::uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
    return order;
}

void applyOrder(std::vector<Record>& rows, const std::vector<std::uint32_t>& order) {
    std::vector<Record> sorted;
    sorted.reserve(rows.size());
    for (std::uint32_t i : order) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

void sortRowsBy(std::vector<Record>& rows, int field, const FieldInfo& info) {
    applyOrder(rows, sortOrder(rows, field, info));
}

}  // namespace dbase
