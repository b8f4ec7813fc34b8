/*
 * Encodes one-colour JPEGs in memory with libjpeg and gives tests the means to alter the result
 * byte by byte. solidJpeg repeats a single row from pixelRow for the full height. The functions
 * after it work on finished bytes, stepping from segment to segment to reach the frame header or
 * the scan. Offsets hold only for the vector as it was passed, so inserting bytes ahead of one
 * makes it stale.
 */
#include "tests/platform/picture/JpegFixtures.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>

namespace fixtures {

namespace {

// Samples are interleaved, and their number per pixel (3, 1 or 4) must equal the input_components
// set in solidJpeg, or the encoder would read past the row.
std::vector<unsigned char> pixelRow(int width, QColor colour, JpegColours colours) {
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x) {
        switch (colours) {
            case JpegColours::Rgb:
                row.insert(row.end(), {static_cast<unsigned char>(colour.red()),
                                       static_cast<unsigned char>(colour.green()),
                                       static_cast<unsigned char>(colour.blue())});
                break;
            case JpegColours::Grayscale:
                row.push_back(static_cast<unsigned char>(qGray(colour.rgb())));
                break;
            case JpegColours::AdobeCmyk:
                // Adobe writes inverted inks: 255 means no ink. K stays unused (255).
                row.insert(row.end(), {static_cast<unsigned char>(colour.red()),
                                       static_cast<unsigned char>(colour.green()),
                                       static_cast<unsigned char>(colour.blue()), 255});
                break;
        }
    }
    return row;
}

}  // namespace

std::vector<unsigned char> solidJpeg(int width, int height, QColor colour, JpegColours colours,
                                     JpegCoding coding, int restartRows) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer with size 0 makes jpeg_mem_dest allocate and grow its own memory, which the
    // caller must free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = colours == JpegColours::Rgb         ? 3
                            : colours == JpegColours::Grayscale ? 1
                                                                : 4;
    info.in_color_space = colours == JpegColours::Rgb         ? JCS_RGB
                          : colours == JpegColours::Grayscale ? JCS_GRAYSCALE
                                                              : JCS_CMYK;
    // The defaults depend on in_color_space, so that is set first; they also overwrite other
    // settings, so quality, progression and restarts come after.
    jpeg_set_defaults(&info);
    if (colours == JpegColours::AdobeCmyk) info.write_Adobe_marker = TRUE;
    jpeg_set_quality(&info, 95, TRUE);
    if (coding == JpegCoding::Progressive) jpeg_simple_progression(&info);
    info.restart_in_rows = restartRows;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row = pixelRow(width, colour, colours);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // buffer and size are final only after jpeg_finish_compress, and destroying the compressor
    // does not release the buffer, so the bytes are copied and then freed here.
    std::vector<unsigned char> bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

namespace {

// The offset of the first segment with marker `code`, walking the segments from SOI; the
// fixtures are our encoder's output, so every segment before the scan has a length.
std::size_t segmentAt(const std::vector<unsigned char>& jpeg, unsigned char code) {
    // SOI is two bytes with no length field, so the walk starts just past it.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        if (jpeg[at + 1] == code) return at;
        // The big-endian length counts its own two bytes but not the marker: FF E0 00 10 moves on
        // by 2 + 16 = 18.
        at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
    }
    throw std::runtime_error("no such segment in the fixture");
}

}  // namespace

void claimSize(std::vector<unsigned char>& jpeg, int width, int height) {
    std::size_t frame = 0;
    try {
        frame = segmentAt(jpeg, 0xC0);
    } catch (const std::runtime_error&) {
        // With no SOF0 the file should be progressive; if SOF2 is absent too, this second
        // exception reaches the caller.
        frame = segmentAt(jpeg, 0xC2);
    }
    // FF Cn, length (2), precision (1), then the height and the width, big-endian.
    jpeg[frame + 5] = static_cast<unsigned char>(height >> 8);
    // The cast keeps the low byte: 60000 is EA60 in hex, stored as EA then 60. Sizes above 65535
    // do not fit the field.
    jpeg[frame + 6] = static_cast<unsigned char>(height);
    jpeg[frame + 7] = static_cast<unsigned char>(width >> 8);
    jpeg[frame + 8] = static_cast<unsigned char>(width);
}

std::size_t scanDataStart(const std::vector<unsigned char>& jpeg) {
    const std::size_t scan = segmentAt(jpeg, 0xDA);
    return scan + 2 + (jpeg[scan + 2] << 8 | jpeg[scan + 3]);
}

// Looks only at the last two bytes, so a file with anything appended after FF D9 throws.
std::size_t endMarkerAt(const std::vector<unsigned char>& jpeg) {
    if (jpeg.size() < 2 || jpeg[jpeg.size() - 2] != 0xFF || jpeg.back() != 0xD9)
        throw std::runtime_error("the fixture does not end with its end marker");
    return jpeg.size() - 2;
}

// Replaces any file already at the path, so tests can reuse one name for several pictures.
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fixtures
