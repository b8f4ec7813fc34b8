#pragma once

#include <QSize>

#include <cstddef>

// How fuzz_picture reads an input: its first byte chooses the format and the size the picture
// is shown at, the rest is the file. The seed maker writes its seeds the same way.
namespace fuzz {

// Low two bits: the format; the next two: the shown size.
inline const char* const kExtensions[4] = {"jpg", "bmp", "ico", "jpeg"};
inline const QSize kShownSizes[4] = {QSize(), QSize(325, 457), QSize(841, 689), QSize(361, 233)};

inline unsigned char selector(int extension, int shownSize) {
    return static_cast<unsigned char>(extension | shownSize << 2);
}
inline const char* extensionOf(unsigned char selector) { return kExtensions[selector & 3]; }
inline QSize shownSizeOf(unsigned char selector) { return kShownSizes[selector >> 2 & 3]; }

}  // namespace fuzz
