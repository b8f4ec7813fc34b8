#pragma once

#include <QImage>

#include <string>

namespace picture {

// Loads a picture file, the format chosen by the file name's extension without regard to case:
// "bmp" and "ico" through Qt's readers, "jpg" and "jpeg" through libjpeg (decodeJpeg). "wmf"
// and "emf" are known extensions that this system cannot draw.
//
// `path` is in the file system's encoding; it is looked up by its exact name first, then by a
// case-insensitive match in its folder (files::findFile).
//
// Throws PictureError, in this order of checks:
//  - an extension outside the list: "Arquivo de imagem com extenção (.<ext>) ignorado", the
//    extension as written, without its dot;
//  - a file that cannot be opened or read: Cannot open file "<absolute path>". <system text>
//  - a JPEG that is not valid: "JPEG error #<n>" (see decodeJpeg);
//  - a bmp or ico that cannot be read: "Bitmap image is not valid" / "Icon image is not valid";
//  - wmf or emf: "Formato de imagem (.<ext>) não suportado".
// Nothing is changed on failure: the caller keeps showing what it showed.
QImage loadPicture(const std::string& path);

}  // namespace picture
