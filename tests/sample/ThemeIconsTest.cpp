// The window icon at the sizes of the desktop's icon theme: each is the window icon's drawing,
// the 32 px one its very pixels, and the larger ones drawn at their size (sharp, anti-aliased
// edges), not the 32 px pixels enlarged.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QString>
#include <cstdlib>

namespace {

const int kSizes[] = {16, 32, 48, 64, 128, 256};

QImage themeIcon(int size) {
    const QString path = QStringLiteral(FILMOTECA_ARTWORK_DIR "/filmoteca-%1.png").arg(size);
    QImage icon(path);
    EXPECT_FALSE(icon.isNull()) << path.toStdString() << " does not load";
    return icon.convertToFormat(QImage::Format_ARGB32);
}

QImage windowIcon() {
    return QImage(QStringLiteral(":/artwork/filmoteca.ico")).convertToFormat(QImage::Format_ARGB32);
}

TEST(ThemeIcons, EverySizeIsSquareOnATransparentGround) {
    for (int size : kSizes) {
        SCOPED_TRACE(size);
        const QImage icon = themeIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corner above the strip is transparent";
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, 0)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size * 24 / 32)), 255)
            << "the reel and strip are not";
    }
}

TEST(ThemeIcons, The32PixelIconIsTheWindowIcon) {
    const QImage icon = themeIcon(32);
    const QImage window = windowIcon();
    ASSERT_EQ(window.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb a = icon.pixel(x, y), b = window.pixel(x, y);
            ASSERT_EQ(qAlpha(a), qAlpha(b)) << x << "," << y;
            if (qAlpha(a) != 0) {
                ASSERT_EQ(a, b) << x << "," << y;
            }
        }
}

// Seen from afar (both reduced to 8 x 8 over a grey ground), every size shows the same
// picture as the window icon: yellow reel, maroon windows and strip in the same places.
TEST(ThemeIcons, EverySizeIsTheWindowIconsDrawing) {
    // Each of the 8 x 8 cells is the mean colour of its pixels over the grey ground.
    const auto afar = [](const QImage& image) {
        const int cell = image.width() / 8;
        QImage seen(8, 8, QImage::Format_RGB32);
        for (int cy = 0; cy < 8; ++cy)
            for (int cx = 0; cx < 8; ++cx) {
                int sum[3] = {0, 0, 0};
                for (int y = cy * cell; y < (cy + 1) * cell; ++y)
                    for (int x = cx * cell; x < (cx + 1) * cell; ++x) {
                        const QRgb p = image.pixel(x, y);
                        const int a = qAlpha(p);
                        const int channel[3] = {qRed(p), qGreen(p), qBlue(p)};
                        for (int c = 0; c < 3; ++c)
                            sum[c] += (channel[c] * a + 128 * (255 - a)) / 255;
                    }
                const int n = cell * cell;
                seen.setPixel(cx, cy, qRgb(sum[0] / n, sum[1] / n, sum[2] / n));
            }
        return seen;
    };
    const QImage reference = afar(windowIcon());
    for (int size : kSizes) {
        SCOPED_TRACE(size);
        const QImage seen = afar(themeIcon(size));
        // The mean over the cells of each cell's largest channel difference: about 10 to 20
        // for the same picture, above 100 for another (the footer's clapperboard, say).
        int total = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const QRgb a = seen.pixel(x, y), b = reference.pixel(x, y);
                total += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LT(total / 64, 30) << "the picture differs from the window icon's";
    }
}

// A 16-colour icon enlarged pixel by pixel keeps 16 colours and an all-or-nothing mask; one
// enlarged smoothly blurs its outline over as many pixels as it was enlarged. A drawing made
// at the size has many shades and an outline one or two pixels wide.
TEST(ThemeIcons, LargerSizesAreDrawnAtTheirSizeNotEnlarged) {
    for (int size : {48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon = themeIcon(size);
        QSet<QRgb> colours;
        int partlyTransparent = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                colours.insert(icon.pixel(x, y));
                const int alpha = qAlpha(icon.pixel(x, y));
                partlyTransparent += alpha > 0 && alpha < 255;
            }
        EXPECT_GT(colours.size(), 16);
        EXPECT_GT(partlyTransparent, size / 2) << "the outline is anti-aliased";

        // Across the reel's left edge, on the row through its hub: transparent to opaque.
        const int row = size * 14 / 32;
        int x = 0;
        while (x < size / 2 && qAlpha(icon.pixel(x, row)) == 0) ++x;
        int blurred = 0;
        while (x < size / 2 && qAlpha(icon.pixel(x, row)) < 255) ++x, ++blurred;
        EXPECT_LE(blurred, 2) << "the reel's edge is blurred over " << blurred << " pixels";
    }
}

}  // namespace
