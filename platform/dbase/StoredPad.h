#pragma once

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dbase {

// `s` without its trailing blanks and NULs, the pad of stored text and number fields. Inline:
// every text field of every record read goes through it. Text fields are mostly pad, so it is
// skipped sixteen bytes at a time from the end, then eight, then one.
[[gnu::always_inline]] inline std::string_view trimStoredPad(std::string_view s) {
    std::size_t n = s.size();
#ifdef __SSE2__
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i nul = _mm_setzero_si128();
    while (n >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + n - 16));
        const auto pad = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, blank), _mm_cmpeq_epi8(bytes, nul))));
        // A bit per byte that is text: the highest one ends it.
        const unsigned text = ~pad & 0xFFFFu;
        if (text != 0)
            return s.substr(0, n - 16 + static_cast<std::size_t>(32 - std::countl_zero(text)));
        n -= 16;
    }
#endif
    // A byte ORed with 0x20 is 0x20 only when it is a blank or a NUL.
    constexpr std::uint64_t kPad = 0x2020202020202020ULL;
    static_assert(std::endian::native == std::endian::little);
    while (n >= 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + n - 8, 8);
        const std::uint64_t text = (word | kPad) ^ kPad;
        if (text != 0)
            return s.substr(0,
                            n - 8 + static_cast<std::size_t>(63 - std::countl_zero(text)) / 8 + 1);
        n -= 8;
    }
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return s.substr(0, n);
}

}  // namespace dbase
