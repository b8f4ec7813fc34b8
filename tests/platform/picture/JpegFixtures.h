#pragma once

#include <QColor>

#include <cstdlib>

#include <string>
#include <vector>

// Small JPEG files made with libjpeg's encoder, so the decoder is tested on known content.
namespace fixtures {

enum class JpegColours { Rgb, Grayscale, AdobeCmyk };

enum class JpegCoding { Baseline, Progressive };

// A width x height picture filled with one colour, encoded at high quality. A restart interval
// other than 0 puts a restart marker after every that many rows of blocks.
std::vector<unsigned char> solidJpeg(int width, int height, QColor colour,
                                     JpegColours colours = JpegColours::Rgb,
                                     JpegCoding coding = JpegCoding::Baseline, int restartRows = 0);

// Rewrites the size in the frame header (SOF0 or SOF2) so the file claims width x height; the
// picture's data stays what it was, a few hundred bytes for a small picture.
void claimSize(std::vector<unsigned char>& jpeg, int width, int height);

// Where the entropy-coded data of the first scan starts (just after the SOS segment) and where
// the end marker FF D9 sits.
std::size_t scanDataStart(const std::vector<unsigned char>& jpeg);
std::size_t endMarkerAt(const std::vector<unsigned char>& jpeg);

// JPEG is lossy: a decoded colour is right within a few steps.
inline bool closeTo(QRgb actual, QColor expected, int tolerance = 6) {
    return std::abs(qRed(actual) - expected.red()) <= tolerance &&
           std::abs(qGreen(actual) - expected.green()) <= tolerance &&
           std::abs(qBlue(actual) - expected.blue()) <= tolerance;
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace fixtures
