#pragma once

#include <cstdint>

// The integers of the table and memo files: dBASE's are little-endian, FoxPro's memo file and
// some FoxPro field types big-endian. Read from and written to raw bytes, whatever the host.
namespace dbase::byteOrder {

inline std::uint32_t le16(const void* bytes) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    return p[0] | (p[1] << 8);
}
inline std::uint32_t le32(const void* bytes) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint64_t le64(const void* bytes) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    return le32(p) | (static_cast<std::uint64_t>(le32(p + 4)) << 32);
}
inline std::uint32_t be16(const void* bytes) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    return (p[0] << 8) | p[1];
}
inline std::uint32_t be32(const void* bytes) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
inline std::uint64_t be64(const void* bytes) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    return (static_cast<std::uint64_t>(be32(p)) << 32) | be32(p + 4);
}

inline void putLe32(void* bytes, std::uint32_t value) {
    auto* p = static_cast<unsigned char*>(bytes);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}
inline void putBe32(void* bytes, std::uint32_t value) {
    auto* p = static_cast<unsigned char*>(bytes);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * (3 - i)));
}

}  // namespace dbase::byteOrder
