// The pixel budget: a header claiming more than 64 megapixels is refused before its pixels are
// decoded, whatever the format; a picture within it loads.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/picture/PixelBudget.h"
#include "tests/platform/picture/JpegFixtures.h"
#include "tests/platform/picture/PictureTestDir.h"

namespace {

using fixtures::JpegCoding;
using fixtures::JpegColours;

const QSize kPosterSize(325, 457);

std::string overBudget(int width, int height) {
    return "Tamanho de imagem (" + std::to_string(width) + " x " + std::to_string(height) +
           " pixels) acima do limite de 64 megapixels";
}

void putLittleEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value,
                     int size) {
    for (int i = 0; i < size; ++i) bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
}

// A bitmap file header and BITMAPINFOHEADER for a 24-bit width x height picture, followed by
// `rows` rows of pixel data (fewer rows than the header claims make a short file).
std::vector<unsigned char> bitmap(int width, int height, int rows) {
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    std::vector<unsigned char> bytes(54 + std::size_t{rowBytes} * rows, 0x80);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLittleEndian(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    putLittleEndian(bytes, 6, 0, 4);
    putLittleEndian(bytes, 10, 54, 4);  // where the pixels start
    putLittleEndian(bytes, 14, 40, 4);  // BITMAPINFOHEADER
    putLittleEndian(bytes, 18, static_cast<std::uint32_t>(width), 4);
    putLittleEndian(bytes, 22, static_cast<std::uint32_t>(height), 4);
    putLittleEndian(bytes, 26, 1, 2);   // planes
    putLittleEndian(bytes, 28, 24, 2);  // bits per pixel
    putLittleEndian(bytes, 30, 0, 4);   // no compression
    putLittleEndian(bytes, 34, rowBytes * static_cast<std::uint32_t>(rows), 4);
    putLittleEndian(bytes, 38, 2835, 4);
    putLittleEndian(bytes, 42, 2835, 4);
    putLittleEndian(bytes, 46, 0, 4);
    putLittleEndian(bytes, 50, 0, 4);
    return bytes;
}

// A whole 24-bit bitmap of zeros, written sparse: only its header takes disk space.
void writeSparseBitmap(const std::string& path, int width, int height) {
    const std::vector<unsigned char> header = bitmap(width, height, 0);
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
    std::vector<unsigned char> sized = header;
    putLittleEndian(sized, 2, static_cast<std::uint32_t>(54 + rowBytes * height), 4);
    putLittleEndian(sized, 34, static_cast<std::uint32_t>(rowBytes * height), 4);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(sized.data()), 54);
    file.seekp(static_cast<std::streamoff>(54 + rowBytes * height - 1));
    file.put(0);
}

std::uint32_t crc32(const unsigned char* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// An icon of one 16 x 16 entry holding a PNG (as icons of 256 pixels do) whose own header
// then claims width x height: the icon's directory cannot say more than 256.
std::vector<unsigned char> iconWithPngClaiming(int width, int height) {
    QImage source(16, 16, QImage::Format_ARGB32);
    source.fill(QColor(10, 200, 30));
    QByteArray saved;
    QBuffer buffer(&saved);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(source.save(&buffer, "PNG"));
    std::vector<unsigned char> png(saved.begin(), saved.end());
    // Signature (8), IHDR's length (4) and type (4), width and height big-endian, CRC after 13.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(width) >> (24 - 8 * i));
        png[20 + i] =
            static_cast<unsigned char>(static_cast<std::uint32_t>(height) >> (24 - 8 * i));
    }
    const std::uint32_t crc = crc32(png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));

    std::vector<unsigned char> icon(22 + png.size(), 0);
    putLittleEndian(icon, 2, 1, 2);  // an icon
    putLittleEndian(icon, 4, 1, 2);  // one entry
    icon[6] = 16;
    icon[7] = 16;
    putLittleEndian(icon, 10, 1, 2);   // planes
    putLittleEndian(icon, 12, 32, 2);  // bits per pixel
    putLittleEndian(icon, 14, static_cast<std::uint32_t>(png.size()), 4);
    putLittleEndian(icon, 18, 22, 4);  // where the PNG starts
    std::copy(png.begin(), png.end(), icon.begin() + 22);
    return icon;
}

class PictureBudgetTest : public fixtures::PictureTestDir {};

// The 60000 x 60000 poster of a few hundred bytes: libjpeg would reserve 10 GB for it (20 GB
// progressive) and spend most of a minute padding it grey.
TEST_F(PictureBudgetTest, TinyJpegClaimingSixtyThousandSquareIsRefusedAtOnce) {
    const struct {
        const char* name;
        JpegColours colours;
        JpegCoding coding;
    } cases[] = {
        {"baseline.jpg", JpegColours::Rgb, JpegCoding::Baseline},
        {"progressive.jpg", JpegColours::Rgb, JpegCoding::Progressive},
        {"cmyk.jpg", JpegColours::AdobeCmyk, JpegCoding::Baseline},
        {"grey-progressive.jpg", JpegColours::Grayscale, JpegCoding::Progressive},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bytes =
            fixtures::solidJpeg(16, 16, Qt::red, c.colours, c.coding);
        fixtures::claimSize(bytes, 60000, 60000);
        EXPECT_LT(bytes.size(), 1000u) << c.name;
        fixtures::writeFile(at(c.name), bytes);

        EXPECT_EQ(failureOf(at(c.name), kPosterSize), overBudget(60000, 60000)) << c.name;
        EXPECT_EQ(failureOf(at(c.name)), overBudget(60000, 60000)) << c.name;
    }
}

// Just within the budget the header is believed, and the file is then refused for the data
// it lacks (its 16 x 16 picture's data stops at its end marker); one row or column more and
// the budget refuses it.
TEST_F(PictureBudgetTest, BudgetIsSixtyFourMegapixelsWhateverTheShape) {
    const struct {
        int width;
        int height;
        bool withinBudget;
    } cases[] = {
        {8000, 8000, true},  {8001, 8000, false},  {8000, 8001, false},
        {64000, 1000, true}, {1000, 64001, false}, {65500, 65500, false},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bytes = fixtures::solidJpeg(16, 16, Qt::red);
        fixtures::claimSize(bytes, c.width, c.height);
        fixtures::writeFile(at("claim.jpg"), bytes);
        EXPECT_EQ(failureOf(at("claim.jpg"), QSize(8, 8)),
                  c.withinBudget ? jpegError(JWRN_HIT_MARKER) : overBudget(c.width, c.height))
            << c.width << " x " << c.height;
    }
}

// Qt's bmp reader refuses the most absurd sizes itself; past those the budget decides, before
// anything is read. Within it, a bitmap larger than Qt's default limit allows at 4 bytes a
// pixel (128 MiB, 33.5 megapixels) loads: 5800 x 5800, 33.6 megapixels.
TEST_F(PictureBudgetTest, BitmapHeaderOverTheBudgetIsRefusedBeforeItsPixelsAreRead) {
    fixtures::writeFile(at("enorme.bmp"), bitmap(60000, 60000, 1));
    fixtures::writeFile(at("largo.bmp"), bitmap(16001, 4000, 1));
    fixtures::writeFile(at("limite.bmp"), bitmap(8001, 8000, 1));
    EXPECT_NE(failureOf(at("enorme.bmp")), "");
    EXPECT_EQ(failureOf(at("largo.bmp")), overBudget(16001, 4000));
    EXPECT_EQ(failureOf(at("limite.bmp")), overBudget(8001, 8000));

    writeSparseBitmap(at("grande.bmp"), 5800, 5800);
    EXPECT_EQ(picture::loadPicture(at("grande.bmp")).size(), QSize(5800, 5800));
}

TEST_F(PictureBudgetTest, IconWhosePictureClaimsTooManyPixelsIsRefused) {
    fixtures::writeFile(at("icone.ico"), iconWithPngClaiming(16, 16));
    fixtures::writeFile(at("enorme.ico"), iconWithPngClaiming(60000, 60000));
    EXPECT_EQ(picture::loadPicture(at("icone.ico")).size(), QSize(16, 16));
    const std::string failure = failureOf(at("enorme.ico"));
    EXPECT_TRUE(failure == "Icon image is not valid" || failure == overBudget(60000, 60000))
        << failure;
}

}  // namespace
