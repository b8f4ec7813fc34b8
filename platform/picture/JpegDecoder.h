#pragma once

#include <QImage>

#include <cstddef>

namespace picture {

// Decodes a whole JPEG held in memory with libjpeg, at full size, into a 24-bit RGB image
// (QImage::Format_RGB888). Grayscale, YCbCr, RGB, CMYK and YCCK files all come out as RGB.
// Throws PictureError "JPEG error #<n>" with libjpeg's message code when the data is not a
// valid JPEG. A file that ends before its image data does is refused the same way (with the
// code of libjpeg's "premature end" warning) rather than shown with its bottom padded grey.
QImage decodeJpeg(const unsigned char* data, std::size_t size);

}  // namespace picture
