/*
 * Groups record numbers by value in a hash table with linear probing. Adding, finding and removing
 * all start at the slot the hash gives and walk on to the first free slot, so a run of used slots
 * must never have a gap in it. A group of one lives wholly in its slot; a larger one has a list in
 * m_lists, and lists given up are reused through m_freeLists. Long values are compared through
 * m_valueOf, so a group's first record must already hold the group's value when slotOf() compares
 * it.
 */
#include "platform/dbase/ValueIndex.h"

#include <algorithm>
#include <array>

#include "platform/dbase/Invariant.h"

namespace dbase {

std::uint64_t ValueIndex::hashOf(std::string_view value) {
    return std::hash<std::string_view>{}(value);
}

// Ends only because some slot is free, which growing before each insertion ensures. Needs a
// non-empty array: with no slots the mask would wrap round to the largest number.
std::size_t ValueIndex::slotOf(std::string_view value, std::uint64_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.first == 0) return at;
        // The stored hash is compared first, so a long value is read from its record only when the
        // hashes agree.
        if (slot.hash == hash && holds(slot, value)) return at;
    }
}

std::vector<RecNo> ValueIndex::find(std::string_view value) const {
    // Also covers an index that has no slots yet, which slotOf() could not search.
    if (m_used == 0) return {};
    const Slot& slot = m_slots[slotOf(value, hashOf(value))];
    if (slot.first == 0) return {};
    if (slot.list == kNoList) return {slot.first};
    return m_lists[slot.list];
}

// Slots are placed again by their stored hash alone: the groups are already distinct, so no value
// is read or compared. `list` moves with its slot, which lets build() grow halfway through its
// numbering.
void ValueIndex::grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.first == 0) continue;
        std::size_t at = slot.hash & mask;
        while (m_slots[at].first != 0) at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

void ValueIndex::claim(std::size_t at, std::string_view value, std::uint64_t hash, RecNo recno) {
    Slot& slot = m_slots[at];
    slot = Slot{};
    slot.hash = hash;
    slot.first = recno;
    if (value.size() <= kInline) {
        slot.length = static_cast<std::uint8_t>(value.size());
        value.copy(slot.text, value.size());
    }
    ++m_used;
}

void ValueIndex::add(std::string_view value, RecNo recno) {
    // Grows before the slot is looked up, since growing moves every slot. With 64 slots, 32 groups
    // fit; the next call doubles the array, even if its value already has a group.
    if ((m_used + 1) * 2 > m_slots.size()) grow();
    const std::uint64_t hash = hashOf(value);
    const std::size_t at = slotOf(value, hash);
    Slot& slot = m_slots[at];
    if (slot.first == 0) {
        claim(at, value, hash, recno);
        checkInvariants(value);
        return;
    }
    if (slot.list == kNoList) {
        if (m_freeLists.empty()) {
            slot.list = static_cast<std::uint32_t>(m_lists.size());
            m_lists.emplace_back();
        } else {
            slot.list = m_freeLists.back();
            m_freeLists.pop_back();
        }
        // The list starts with the record that stood alone in the slot, so group.back() below has
        // something to read.
        m_lists[slot.list].assign(1, slot.first);
    }
    auto& group = m_lists[slot.list];
    // Appends come last; a rewrite that changes the value lands in its place.
    if (group.back() < recno) {
        group.push_back(recno);
    } else {
        group.insert(std::lower_bound(group.begin(), group.end(), recno), recno);
    }
    // A rewritten record may come before the others: 3 added to {5, 9} gives {3, 5, 9}, and
    // `first` becomes 3.
    slot.first = group.front();
    checkInvariants(value);
}

void ValueIndex::build(const std::vector<RecNo>& records) {
    // 1. Each record's group, numbered as first met; while building, a slot's `list` holds its
    // group's number. The value and slot of a record are taken kAhead records before its turn.
    constexpr std::size_t kAhead = 8;
    struct Ahead {
        std::string_view value;
        std::uint64_t hash = 0;
        std::string scratch;
    };
    // A ring with a scratch string per entry, because a value may be a view into its scratch and
    // must last until its record's turn.
    std::array<Ahead, kAhead> ahead;
    const auto look = [&](std::size_t i) {
        Ahead& a = ahead[i % kAhead];
        a.value = m_valueOf(records[i], a.scratch);
        a.hash = hashOf(a.value);
        // Only a hint: if the array grows in between, slotOf() still finds the right place from
        // the hash.
        if (!m_slots.empty()) __builtin_prefetch(&m_slots[a.hash & (m_slots.size() - 1)]);
    };
    std::vector<std::uint32_t> groupOf(records.size());
    std::vector<std::uint32_t> sizes;
    for (std::size_t i = 0; i < std::min(kAhead, records.size()); ++i) look(i);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if ((m_used + 1) * 2 > m_slots.size()) grow();
        const Ahead& a = ahead[i % kAhead];
        const std::size_t at = slotOf(a.value, a.hash);
        if (m_slots[at].first == 0) {
            claim(at, a.value, a.hash, records[i]);
            m_slots[at].list = static_cast<std::uint32_t>(sizes.size());
            sizes.push_back(0);
        }
        const std::uint32_t group = m_slots[at].list;
        groupOf[i] = group;
        ++sizes[group];
        // Comes last because it overwrites the entry `a` refers to.
        if (i + kAhead < records.size()) look(i + kAhead);
    }
    // 2. The records by group, each group in stored order.
    std::vector<std::uint32_t> start(sizes.size() + 1, 0);
    // Running totals give each group its range. Records 1, 2, 5 in groups 0, 1, 0 have sizes 2 and
    // 1, so starts 0, 2, 3, and byGroup becomes 1, 5, 2.
    for (std::size_t g = 0; g < sizes.size(); ++g) start[g + 1] = start[g] + sizes[g];
    std::vector<RecNo> byGroup(records.size());
    {
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < records.size(); ++i) byGroup[next[groupOf[i]]++] = records[i];
    }
    // 3. A list for each group of more than one record.
    for (Slot& slot : m_slots) {
        if (slot.first == 0) continue;
        const std::uint32_t group = slot.list;
        if (sizes[group] == 1) {
            slot.list = kNoList;
            continue;
        }
        slot.list = static_cast<std::uint32_t>(m_lists.size());
        m_lists.emplace_back(byGroup.begin() + start[group], byGroup.begin() + start[group + 1]);
    }
}

void ValueIndex::remove(std::string_view value, RecNo recno) {
    if (m_used == 0) return;
    // By hash and record: recno may no longer hold the value it is listed under.
    const std::uint64_t hash = hashOf(value);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask; m_slots[at].first != 0; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.hash != hash) continue;
        if (slot.list == kNoList) {
            if (slot.first != recno) continue;
            erase(at);
            checkInvariants(value);
            return;
        }
        auto& group = m_lists[slot.list];
        const auto it = std::lower_bound(group.begin(), group.end(), recno);
        // Another value may share the hash, so a group without recno does not end the search.
        if (it == group.end() || *it != recno) continue;
        group.erase(it);
        // A group down to one record goes back to living in its slot, and its emptied list is kept
        // for the next group that needs one.
        if (group.size() == 1) {
            slot.first = group.front();
            group.clear();
            m_freeLists.push_back(slot.list);
            slot.list = kNoList;
        } else {
            slot.first = group.front();
        }
        checkInvariants(value);
        return;
    }
}

void ValueIndex::checkInvariants([[maybe_unused]] std::string_view value) const {
#ifdef FILMOTECA_CHECK_INVARIANTS
    FILMOTECA_INVARIANT(!m_slots.empty() && (m_slots.size() & (m_slots.size() - 1)) == 0);
    FILMOTECA_INVARIANT(m_used * 2 <= m_slots.size());
    // After the last record of a group is removed this lands on a free slot, and only the rules of
    // the array are checked.
    const Slot& slot = m_slots[slotOf(value, hashOf(value))];
    if (slot.first == 0 || slot.list == kNoList) return;
    const std::vector<RecNo>& group = m_lists[slot.list];
    FILMOTECA_INVARIANT(group.size() >= 2 && group.front() == slot.first);
    FILMOTECA_INVARIANT(std::is_sorted(group.begin(), group.end()));
#endif
}

void ValueIndex::erase(std::size_t at) {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t next = (at + 1) & mask; m_slots[next].first != 0; next = (next + 1) & mask) {
        const std::size_t home = m_slots[next].hash & mask;
        // The slot at `next` may move back to `at` unless its home lies after `at` in the run.
        const bool stays = at <= next ? (at < home && home <= next) : (at < home || home <= next);
        // With 64 slots, at = 63 and next = 0, a slot whose home is 63 moves back, while one whose
        // home is 0 stays, as a lookup starting at 0 would miss it at 63.
        if (stays) continue;
        m_slots[at] = m_slots[next];
        // The moved slot leaves a new gap, which the rest of the run is then tested against.
        at = next;
    }
    m_slots[at] = Slot{};
    --m_used;
}

}  // namespace dbase
