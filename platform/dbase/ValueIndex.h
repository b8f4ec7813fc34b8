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
// The groups sit in one flat, open-addressed array of hash, first record and (for groups of
// more than one) an entry of the extra lists. The values themselves are not copied: a group's
// value is read from its first record's bytes, so a lookup touches one slot and one record.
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
    // Drops recno from the group of `value`, whatever recno holds now.
    void remove(std::string_view value, RecNo recno);

private:
    static constexpr std::uint32_t kNoList = 0xFFFFFFFF;
    struct Slot {
        std::uint64_t hash = 0;
        RecNo first = 0;               // 0: the slot is free
        std::uint32_t list = kNoList;  // index into m_lists when the group has more records
    };

    static std::uint64_t hashOf(std::string_view value);
    // The slot of the group of `value` (hash `hash`), or of the free slot where it would go.
    std::size_t slotOf(std::string_view value, std::uint64_t hash) const;
    void grow();
    // Frees slot `at`, moving later slots of its probe run back so no lookup loses its way.
    void erase(std::size_t at);

    ValueOf m_valueOf;
    std::vector<Slot> m_slots;  // a power of two in size, at most half in use
    std::size_t m_used = 0;
    std::vector<std::vector<RecNo>> m_lists;  // every record of a group of two or more
    std::vector<std::uint32_t> m_freeLists;
    mutable std::string m_scratch;
};

}  // namespace dbase
