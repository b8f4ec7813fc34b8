#pragma once

#include <QColor>

#include <string>
#include <vector>

// Small JPEG files made with libjpeg's encoder, so the decoder is tested on known content.
namespace fixtures {

enum class JpegColours { Rgb, Grayscale, AdobeCmyk };

// A width x height picture filled with one colour, encoded at high quality.
std::vector<unsigned char> solidJpeg(int width, int height, QColor colour,
                                     JpegColours colours = JpegColours::Rgb);

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace fixtures
