#include "tests/platform/picture/JpegFixtures.h"

#include <cstdio>
#include <fstream>

#include <jpeglib.h>

namespace fixtures {

namespace {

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

std::vector<unsigned char> solidJpeg(int width, int height, QColor colour, JpegColours colours) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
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
    jpeg_set_defaults(&info);
    if (colours == JpegColours::AdobeCmyk) info.write_Adobe_marker = TRUE;
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row = pixelRow(width, colour, colours);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fixtures
