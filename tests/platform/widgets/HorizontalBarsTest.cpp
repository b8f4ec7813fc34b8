// The bars' lengths and places, as computed and as painted: in proportion to the largest
// value, which fills the width; none for zero; at least a pixel for any positive value.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>

#include "platform/widgets/HorizontalBars.h"

namespace {

const QColor kBarColour(0x00, 0x00, 0x80);

// Bars 200 pixels wide, rows every 10 pixels from 4, bars 6 high, painted in kBarColour.
struct Bars {
    widgets::HorizontalBars widget;
    explicit Bars(std::vector<double> values) {
        widget.resize(200, 4 + 10 * int(values.size()));
        widget.setRowGeometry({4, 10, 6});
        QPalette palette = widget.palette();
        palette.setColor(QPalette::WindowText, kBarColour);
        widget.setPalette(palette);
        widget.setValues(std::move(values));
    }
    // The painted run of bar colour along the middle of a row, as a rectangle's left and width.
    std::pair<int, int> paintedRun(int row) {
        const QImage image = widget.grab().toImage();
        const int y = 4 + 10 * row + 3;
        int left = -1;
        int width = 0;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != kBarColour) continue;
            if (left < 0) left = x;
            ++width;
        }
        return {left, width};
    }
};

TEST(HorizontalBars, LengthsAreInProportionToTheLargestValue) {
    struct Case {
        std::vector<double> values;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {{0, 5, 10, 1}, {0, 100, 200, 20}},
        {{3, 3}, {200, 200}},
        {{1, 3}, {67, 200}},      // rounded to the nearest pixel
        {{1, 100000}, {1, 200}},  // a positive value is never drawn as none
        {{0, 0, 0}, {0, 0, 0}},   // nothing to draw
        {{-4, 2}, {0, 200}},      // a negative value draws nothing
        {{std::numeric_limits<double>::quiet_NaN(), 2}, {0, 200}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        Bars bars(c.values);
        for (size_t row = 0; row < c.widths.size(); ++row) {
            SCOPED_TRACE(::testing::Message()
                         << "values " << ::testing::PrintToString(c.values) << " row " << row);
            const QRect rect = bars.widget.barRect(int(row));
            EXPECT_EQ(rect.width(), c.widths[row]);
            const auto [left, width] = bars.paintedRun(int(row));
            EXPECT_EQ(width, c.widths[row]) << "as painted";
            if (c.widths[row] > 0) {
                EXPECT_EQ(left, 0) << "bars start at the left edge";
                EXPECT_EQ(rect.top(), 4 + 10 * int(row));
                EXPECT_EQ(rect.height(), 6);
            }
        }
    }
}

TEST(HorizontalBars, BarsFollowTheWidthAndStayInsideTheirRows) {
    Bars bars({2, 4});
    bars.widget.resize(90, bars.widget.height());
    EXPECT_EQ(bars.widget.barRect(0).width(), 45);
    EXPECT_EQ(bars.widget.barRect(1).width(), 90);
    EXPECT_TRUE(bars.widget.barRect(2).isEmpty()) << "no such row";
    EXPECT_TRUE(bars.widget.barRect(-1).isEmpty());

    // Between two rows' bars nothing is painted.
    const QImage image = bars.widget.grab().toImage();
    for (int x = 0; x < image.width(); ++x) EXPECT_NE(image.pixelColor(x, 4 + 8), kBarColour);
}

}  // namespace
