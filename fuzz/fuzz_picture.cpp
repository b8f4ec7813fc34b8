// The picture loader on hostile bytes: JPEG through libjpeg, bmp and ico through Qt, each at
// full size and at the window's box sizes (see PictureInput.h for the first byte). A load
// either returns a picture within the pixel budget or throws PictureError; anything else (a
// crash, a sanitizer report, another exception, a picture over budget) is a finding.

#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/PictureInput.h"
#include "platform/picture/PictureError.h"
#include "platform/picture/PictureLoader.h"
#include "platform/picture/PixelBudget.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt's ico reader is a plugin, found through the application object; no display needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned char selector = data[0];
    try {
        const QImage image = picture::decodePicture(fuzz::extensionOf(selector), data + 1, size - 1,
                                                    fuzz::shownSizeOf(selector));
        if (image.isNull() ||
            std::uint64_t(image.width()) * std::uint64_t(image.height()) > picture::kPixelBudget)
            std::abort();
    } catch (const picture::PictureError&) {
    }
    return 0;
}
