/*
 * Turns a row order into a self-checking byte string and back. Both find and store build the key
 * through keyBytes and the file name through entryPath, so the two must keep agreeing on layout
 * and byte order. Reading checks the length, magic, key and closing hash before it decodes a row,
 * and gives up at the first mismatch. An empty folder name switches both directions off.
 */
#include "platform/dbase/SortOrderCache.h"

#include <cstdio>
#include <cstring>

namespace dbase {
namespace {

constexpr char kMagic[8] = {'F', 'T', 'K', 'O', 'R', 'D', '0', '1'};

std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
    h ^= word + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDULL;
    return h ^ (h >> 32);
}

// A hash of `bytes` that is the same in every run and build (std::hash promises neither).
std::uint64_t hashBytes(std::uint64_t h, std::string_view bytes) {
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        h = mix(h, word);
    }
    // The 0 to 7 bytes left over are padded with zeros; mixing in the length afterwards tells "a"
    // from "a" plus a NUL, which share the same tail word.
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
    return mix(mix(h, tail), bytes.size());
}

void put64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

std::uint64_t get64(const char* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

std::uint32_t get32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// Everything an entry is made from, in one string: equal strings, same entry.
std::string keyBytes(const SortOrderCache::Key& key) {
    std::string out;
    // The length before each string fixes where it ends, so two different keys cannot run together
    // into the same bytes.
    put64(out, key.canonicalPath.size());
    out += key.canonicalPath;
    put64(out, key.stamp.size);
    put64(out, static_cast<std::uint64_t>(key.stamp.mtimeNs));
    put64(out, static_cast<std::uint64_t>(key.stamp.ctimeNs));
    put64(out, key.stamp.inode);
    put64(out, static_cast<std::uint64_t>(key.field));
    put64(out, key.rows);
    put64(out, key.valuesHash);
    put64(out, key.collatorVersion.size());
    out += key.collatorVersion;
    return out;
}

}  // namespace

void SortOrderCache::ValuesHash::add(std::string_view value) { m_hash = hashBytes(m_hash, value); }

std::string SortOrderCache::entryPath(const Key& key) const {
    char name[64];
    // The name depends on path and field only, so a changed table reuses its old entry's name
    // instead of adding a file. Two paths with the same hash would share a name, which the full
    // key comparison in find catches.
    std::snprintf(name, sizeof name, "/order-%016llx-%d",
                  static_cast<unsigned long long>(hashBytes(0, key.canonicalPath)), key.field);
    return m_folder + name;
}

// An entry: the magic, the key's bytes and their length, the order (4 bytes a row), and a
// hash of all that before it.
std::optional<std::vector<std::uint32_t>> SortOrderCache::find(const Key& key) const {
    if (m_folder.empty()) return std::nullopt;
    const std::string wanted = keyBytes(key);
    // For 3 rows this is 8 + 8 + the key's bytes + 12 + 8. Requiring exactly this size keeps the
    // fixed offsets read below inside the buffer.
    const std::uint64_t expectedSize = sizeof kMagic + 8 + wanted.size() + 4 * key.rows + 8;
    const std::optional<std::string> bytes = m_env.readSmallFile(entryPath(key), expectedSize);
    if (!bytes || bytes->size() != expectedSize) return std::nullopt;
    const char* p = bytes->data();
    if (std::memcmp(p, kMagic, sizeof kMagic) != 0) return std::nullopt;
    p += sizeof kMagic;
    if (get64(p) != wanted.size() || std::memcmp(p + 8, wanted.data(), wanted.size()) != 0)
        return std::nullopt;
    const std::size_t body = bytes->size() - 8;
    if (get64(bytes->data() + body) != hashBytes(0, std::string_view(bytes->data(), body)))
        return std::nullopt;
    p += 8 + wanted.size();
    // Each row once, or it is no order of these rows.
    std::vector<std::uint32_t> order(key.rows);
    std::vector<bool> seen(key.rows, false);
    for (std::uint64_t i = 0; i < key.rows; ++i, p += 4) {
        const std::uint32_t row = get32(p);
        // With 3 rows, 2 0 2 fails at the third entry and 0 1 3 fails the range test, which must
        // come first because it guards the index into seen.
        if (row >= key.rows || seen[row]) return std::nullopt;
        seen[row] = true;
        order[i] = row;
    }
    return order;
}

void SortOrderCache::store(const Key& key, const std::vector<std::uint32_t>& order) const {
    if (m_folder.empty() || order.size() != key.rows) return;
    const std::string wanted = keyBytes(key);
    std::string bytes(kMagic, sizeof kMagic);
    put64(bytes, wanted.size());
    bytes += wanted;
    for (std::uint32_t row : order)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(row >> (8 * i)));
    // The hash is computed before put64 appends to the string, so it covers just the bytes ahead
    // of it.
    put64(bytes, hashBytes(0, bytes));
    m_env.replaceSmallFile(entryPath(key), bytes);
}

}  // namespace dbase
