#pragma once

#include <cstdint>

#include "platform/dbase/Table.h"

namespace dbase {

// Where the old Windows engine put its byte-range locks, past any real end of file, so that
// our locks and its imitators' see each other. One byte each.
namespace lockOffsets {

constexpr std::uint64_t kBase = 0xEFFFFFFEULL;
constexpr std::uint64_t header() { return kBase; }
constexpr std::uint64_t append() { return kBase + 1; }
constexpr std::uint64_t record(RecNo recno) { return kBase - recno; }
// Every lock of every scheme (ours and the Clipper-style ones at 1,000,000,000 + n) lies in
// [0, wholeTableEnd): holding it means no other process holds any.
constexpr std::uint64_t wholeTableEnd() { return kBase + 2; }

}  // namespace lockOffsets

}  // namespace dbase
