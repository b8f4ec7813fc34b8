#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

namespace picture {

// Decodes a whole JPEG held in memory with libjpeg into a 24-bit RGB image
// (QImage::Format_RGB888). Grayscale, YCbCr, RGB, CMYK and YCCK files all come out as RGB.
//
// Size. `shownSize` is the size, in device pixels, at which the caller will show the picture.
// The picture is decoded at the smallest of libjpeg's scales 1/8, 2/8, ... 8/8 whose result
// is at least shownSize in both directions, so it never holds many more pixels than will be
// shown; a picture smaller than shownSize, or any picture when shownSize is empty, comes out
// at its full size. It is never enlarged: the caller stretches it to its box.
//
// Budget. A file whose header claims more than kPixelBudget pixels (PixelBudget.h) is refused
// with the budget's message right after its header is read, before anything is allocated for
// its pixels. Within the budget the decoder's own working memory stays bounded by the picture's
// size too: a progressive or multi-scan file keeps every coefficient of the whole picture, at
// most 2 bytes per pixel and colour channel (a 24-megapixel 4:2:0 photograph: 72 MB).
//
// Errors. Throws PictureError "JPEG error #<n>", n being libjpeg's message code, when the data
// is not a valid JPEG and when libjpeg warns that part of the picture is lost: the file ends
// early (JWRN_JPEG_EOF), the picture's data stops at a marker, such as a file cut short but
// closed by an end marker (JWRN_HIT_MARKER), bad entropy codes (JWRN_HUFF_BAD_CODE,
// JWRN_ARITH_BAD_CODE), a lost restart marker (JWRN_MUST_RESYNC), or progressive scans that
// refine data never sent (JWRN_BOGUS_PROGRESSION). libjpeg would pad or guess the missing part
// and carry on; a picture that is not all there is refused instead. So is any warning not
// named below, should a later libjpeg add one.
//
// Warnings kept harmless, because every pixel is still decoded from the file's data:
//  - JWRN_EXTRANEOUS_DATA: bytes between markers that no part of the picture needs, typically
//    one or two bytes left before the end marker by some cameras and encoders whose pictures
//    are otherwise whole;
//  - JWRN_NOT_SEQUENTIAL: a baseline file with odd scan parameters (some encoders write zeros
//    there); libjpeg decodes the scan as the full sequential scan it must be;
//  - JWRN_ADOBE_XFORM, JWRN_JFIF_MAJOR, JWRN_BOGUS_ICC: an unknown colour-transform code, JFIF
//    version or a bad colour profile, all metadata beside the picture's data.
// Bytes after the end marker are never read, so a whole picture followed by anything loads.
QImage decodeJpeg(const unsigned char* data, std::size_t size, QSize shownSize = QSize());

}  // namespace picture
