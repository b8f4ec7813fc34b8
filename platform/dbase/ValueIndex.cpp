#include "platform/dbase/ValueIndex.h"

#include <algorithm>

#include "platform/dbase/Invariant.h"

namespace dbase {

std::uint64_t ValueIndex::hashOf(std::string_view value) {
    return std::hash<std::string_view>{}(value);
}

std::size_t ValueIndex::slotOf(std::string_view value, std::uint64_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.first == 0) return at;
        if (slot.hash == hash && holds(slot, value)) return at;
    }
}

std::vector<RecNo> ValueIndex::find(std::string_view value) const {
    if (m_used == 0) return {};
    const Slot& slot = m_slots[slotOf(value, hashOf(value))];
    if (slot.first == 0) return {};
    if (slot.list == kNoList) return {slot.first};
    return m_lists[slot.list];
}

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

void ValueIndex::add(std::string_view value, RecNo recno) {
    if ((m_used + 1) * 2 > m_slots.size()) grow();
    const std::uint64_t hash = hashOf(value);
    Slot& slot = m_slots[slotOf(value, hash)];
    if (slot.first == 0) {
        slot = Slot{};
        slot.hash = hash;
        slot.first = recno;
        if (value.size() <= kInline) {
            slot.length = static_cast<std::uint8_t>(value.size());
            value.copy(slot.text, value.size());
        }
        ++m_used;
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
        m_lists[slot.list].assign(1, slot.first);
    }
    auto& group = m_lists[slot.list];
    // Appends come last; a rewrite that changes the value lands in its place.
    if (group.back() < recno) {
        group.push_back(recno);
    } else {
        group.insert(std::lower_bound(group.begin(), group.end(), recno), recno);
    }
    slot.first = group.front();
    checkInvariants(value);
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
        if (it == group.end() || *it != recno) continue;
        group.erase(it);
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
        if (stays) continue;
        m_slots[at] = m_slots[next];
        at = next;
    }
    m_slots[at] = Slot{};
    --m_used;
}

}  // namespace dbase
