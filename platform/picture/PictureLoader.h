#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>
#include <string>

namespace picture {

// Loads a picture file, the format chosen by the file name's extension without regard to case:
// "bmp" and "ico" through Qt's readers, "jpg" and "jpeg" through libjpeg (decodeJpeg). "wmf"
// and "emf" are known extensions that this system cannot draw.
//
// `shownSize` is the size in device pixels at which the caller shows the picture: a JPEG is
// decoded at the smallest of libjpeg's scales that still covers it (decodeJpeg), so a large
// photograph costs little memory; empty means full size. Bitmaps and icons come at full size.
// Every format is held to the pixel budget (PixelBudget.h) before its pixels are allocated; for
// bmp and ico, Qt's own allocation limit is raised from its default 128 MiB to the budget's
// 245 MiB (64 megapixels at 4 bytes), so the budget, not the pixel format, sets what loads.
//
// `path` is in the file system's encoding; it is looked up by its exact name first, then by a
// case-insensitive match in its folder (files::findFile).
//
// Throws PictureError, in this order of checks:
//  - an extension outside the list: "Arquivo de imagem com extenção (.<ext>) ignorado", the
//    extension as written, without its dot;
//  - a file that cannot be opened or read: Cannot open file "<absolute path>". <system text>
//  - a picture whose header claims more than 64 megapixels:
//    "Tamanho de imagem (<w> x <h> pixels) acima do limite de 64 megapixels";
//  - a JPEG that is not valid or not whole: "JPEG error #<n>" (see decodeJpeg);
//  - a bmp or ico that cannot be read: "Bitmap image is not valid" / "Icon image is not valid";
//  - wmf or emf: "Formato de imagem (.<ext>) não suportado".
// Nothing is changed on failure: the caller keeps showing what it showed.
QImage loadPicture(const std::string& path, QSize shownSize = QSize());

// A picture already in memory, read as the format `extension` (without its dot) names: what
// loadPicture does once it has read the file, with the same errors but for those of the file.
QImage decodePicture(const std::string& extension, const unsigned char* data, std::size_t size,
                     QSize shownSize = QSize());

}  // namespace picture
