/*
 * Builds the bytes in memory first; without a count only three are written, leaving the stored
 * count untouched.
 */
#include "platform/dbase/HeaderStamp.h"

#include "platform/dbase/ByteOrder.h"

namespace dbase {

void stampHeader(File& file, const Date& today, std::optional<std::uint32_t> count) {
    // The year is one byte that wraps: 2024 gives 124, 2156 gives 0.
    unsigned char bytes[7] = {static_cast<unsigned char>((today.year - 1900) % 256),
                              static_cast<unsigned char>(today.month),
                              static_cast<unsigned char>(today.day)};
    if (count) {
        byteOrder::putLe32(bytes + 3, *count);
    }
    file.writeAt(1, bytes, count ? 7 : 3);
}

}  // namespace dbase
