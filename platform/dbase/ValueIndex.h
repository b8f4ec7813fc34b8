#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/Table.h"

namespace dbase {

// The live records of one field, grouped by the field's value (Record text form), each group
// in stored order. Answers an equality condition without a scan; the table keeps it in step
// with every write it makes.
//
// The groups sit in one flat, open-addressed array of 64-byte slots: hash, first record, (for
// groups of more than one) an entry of the extra lists, and the value itself when it is short
// (names, codes), so that a lookup touches one cache line. A longer value is read from the
// group's first record.
//
// INVARIANTS: the slots are a power of two in number, at most half of them in use; a group's
// records are in stored (ascending) order, with the first in its slot's `first`.
class ValueIndex {
public:
    // The value that record `recno` holds now in the indexed field, as a view into the
    // record's bytes or into `scratch`.
    using ValueOf = std::function<std::string_view(RecNo recno, std::string& scratch)>;

    explicit ValueIndex(ValueOf valueOf) : m_valueOf(std::move(valueOf)) {}

    // The records listed under `value`, in stored order.
    std::vector<RecNo> find(std::string_view value) const;
    // REQUIRES: recno is not yet listed; every listed record already holds its listed value
    // (recno may hold anything).
    void add(std::string_view value, RecNo recno);
    // Fills an empty index with `records` (ascending), as add() of each would, faster: the
    // slots are asked for a few records ahead of their turn, and each group's list is made once
    // at its final size.
    void build(const std::vector<RecNo>& records);
    // Drops recno from the group of `value`, whatever recno holds now.
    void remove(std::string_view value, RecNo recno);

private:
    static constexpr std::uint32_t kNoList = 0xFFFFFFFF;
    static constexpr std::size_t kInline = 47;
    static constexpr std::uint8_t kNotInline = 0xFF;
    struct alignas(64) Slot {
        std::uint64_t hash = 0;
        RecNo first = 0;                   // 0: the slot is free
        std::uint32_t list = kNoList;      // index into m_lists when the group has more records
        std::uint8_t length = kNotInline;  // of the value in `text`, or kNotInline
        char text[kInline] = {};
    };
    static_assert(sizeof(Slot) == 64);

    // True when the group in `slot` is that of `value`.
    bool holds(const Slot& slot, std::string_view value) const {
        if (slot.length != kNotInline) return std::string_view(slot.text, slot.length) == value;
        return m_valueOf(slot.first, m_scratch) == value;
    }

    static std::uint64_t hashOf(std::string_view value);
    // The slot of the group of `value` (hash `hash`), or of the free slot where it would go.
    std::size_t slotOf(std::string_view value, std::uint64_t hash) const;
    void grow();
    // A new group of `value` in the free slot `at`, holding `recno` alone.
    void claim(std::size_t at, std::string_view value, std::uint64_t hash, RecNo recno);
    // Frees slot `at`, moving later slots of its probe run back so no lookup loses its way.
    void erase(std::size_t at);
    // The invariants below, and those of the group of `value` when it has a slot.
    void checkInvariants(std::string_view value) const;

    ValueOf m_valueOf;
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    std::vector<std::vector<RecNo>> m_lists;  // every record of a group of two or more
    std::vector<std::uint32_t> m_freeLists;
    mutable std::string m_scratch;
};

}  // namespace dbase
