/*
 * Walks both names in step, one code point at a time, stopping at the first difference.
 */
#include "platform/files/NameCase.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace files {

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lengthA = static_cast<std::int32_t>(a.size());
    const auto lengthB = static_cast<std::int32_t>(b.size());
    std::int32_t i = 0;
    // Each name needs its own index, because letters that fold alike can differ in byte length.
    std::int32_t j = 0;
    while (i < lengthA && j < lengthB) {
        const std::int32_t startA = i;
        const std::int32_t startB = j;
        UChar32 ca = 0;
        UChar32 cb = 0;
        U8_NEXT(a.data(), i, lengthA, ca);
        U8_NEXT(b.data(), j, lengthB, cb);
        // U8_NEXT yields a negative value for malformed bytes, which have no case to fold.
        if (ca < 0 || cb < 0) {
            if (a.substr(startA, i - startA) != b.substr(startB, j - startB)) return false;
        } else if (u_foldCase(ca, U_FOLD_CASE_DEFAULT) != u_foldCase(cb, U_FOLD_CASE_DEFAULT)) {
            return false;
        }
    }
    // A name that is only a prefix fails: "a" against "ab" leaves j at 1 of 2.
    return i == lengthA && j == lengthB;
}

}  // namespace files
