// Scaled decoding: a JPEG is decoded at the smallest of libjpeg's scales N/8 that still
// covers the size it is shown at, never enlarged.

#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <vector>

#include "platform/picture/JpegDecoder.h"
#include "tests/platform/picture/JpegFixtures.h"

namespace {

using fixtures::closeTo;
using fixtures::JpegCoding;
using fixtures::JpegColours;

const QColor kColour(40, 160, 220);

// A 24-megapixel photograph's size, 6000 x 4000, made once per kind.
const std::vector<unsigned char>& photograph(JpegColours colours, JpegCoding coding) {
    static std::map<std::pair<JpegColours, JpegCoding>, std::vector<unsigned char>> made;
    auto& bytes = made[{colours, coding}];
    if (bytes.empty()) bytes = fixtures::solidJpeg(6000, 4000, kColour, colours, coding);
    return bytes;
}

QImage decode(const std::vector<unsigned char>& bytes, QSize shown) {
    return picture::decodeJpeg(bytes.data(), bytes.size(), shown);
}

void expectSolid(const QImage& image) {
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (const QPoint point : {QPoint(0, 0), QPoint(right, 0), QPoint(right / 2, bottom / 2),
                               QPoint(0, bottom), QPoint(right, bottom)})
        EXPECT_TRUE(closeTo(image.pixel(point), kColour))
            << "at " << point.x() << "," << point.y() << " got " << std::hex << image.pixel(point);
}

// The boxes of the window: the poster 325 x 457 needs 1/8 (750 x 500), the background
// 841 x 689 needs 2/8; a size one pixel past a scale takes the next one.
TEST(JpegScalingTest, PhotographIsDecodedAtTheSmallestScaleCoveringTheShownSize) {
    const struct {
        QSize shown;
        QSize decoded;
    } cases[] = {
        {QSize(325, 457), QSize(750, 500)},     {QSize(361, 233), QSize(750, 500)},
        {QSize(841, 689), QSize(1500, 1000)},   {QSize(750, 500), QSize(750, 500)},
        {QSize(751, 500), QSize(1500, 1000)},   {QSize(10, 2001), QSize(3750, 2500)},
        {QSize(6000, 4000), QSize(6000, 4000)}, {QSize(9000, 100), QSize(6000, 4000)},
        {QSize(), QSize(6000, 4000)},
    };
    const std::vector<unsigned char>& bytes = photograph(JpegColours::Rgb, JpegCoding::Baseline);
    for (const auto& c : cases) {
        const QImage image = decode(bytes, c.shown);
        EXPECT_EQ(image.size(), c.decoded) << c.shown.width() << " x " << c.shown.height();
        EXPECT_EQ(image.format(), QImage::Format_RGB888);
        expectSolid(image);
    }
}

TEST(JpegScalingTest, ProgressiveCmykAndGreyPhotographsAreScaledAlike) {
    const struct {
        JpegColours colours;
        JpegCoding coding;
    } cases[] = {
        {JpegColours::Rgb, JpegCoding::Progressive},
        {JpegColours::AdobeCmyk, JpegCoding::Baseline},
        {JpegColours::AdobeCmyk, JpegCoding::Progressive},
    };
    for (const auto& c : cases) {
        const QImage image = decode(photograph(c.colours, c.coding), QSize(325, 457));
        EXPECT_EQ(image.size(), QSize(750, 500));
        expectSolid(image);
    }
    // Grey comes out as grey RGB.
    const auto grey = fixtures::solidJpeg(1600, 1200, QColor(128, 128, 128), JpegColours::Grayscale,
                                          JpegCoding::Progressive);
    const QImage image = decode(grey, QSize(325, 457));
    EXPECT_EQ(image.size(), QSize(800, 600));
    EXPECT_TRUE(closeTo(image.pixel(400, 300), QColor(128, 128, 128)));
}

// Odd sizes round up: 1001 x 999 at 2/8 is 251 x 250, never a pixel short of the box.
TEST(JpegScalingTest, SmallAndOddSizedPicturesAreNeverEnlargedNorShort) {
    const struct {
        int width;
        int height;
        QSize shown;
        QSize decoded;
    } cases[] = {
        {1, 1, QSize(325, 457), QSize(1, 1)},
        {37, 23, QSize(325, 457), QSize(37, 23)},
        {1001, 999, QSize(200, 200), QSize(251, 250)},
        {1001, 999, QSize(1, 1), QSize(126, 125)},
    };
    for (const auto& c : cases) {
        const auto bytes = fixtures::solidJpeg(c.width, c.height, kColour);
        const QImage image = decode(bytes, c.shown);
        EXPECT_EQ(image.size(), c.decoded) << c.width << " x " << c.height;
        expectSolid(image);
    }
}

}  // namespace
