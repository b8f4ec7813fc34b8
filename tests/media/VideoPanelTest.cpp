#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "media/VideoPanel.h"
#include "platform/widgets/PictureBox.h"

namespace mediatests {
namespace {

QImage filled(QColor colour) {
    QImage image(36, 31, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QColor pixelOf(QWidget& widget, int x, int y) {
    return QColor(widget.grab().toImage().pixel(x, y));
}

// The trailer panel with its picture beneath the video, on a shown window.
class VideoPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(400, 300);
        panel.setGeometry(20, 30, 361, 233);
        picture.setGeometry(0, 0, 361, 233);
        picture.setPicture(filled(Qt::blue));
        window.show();
    }

    QWidget window;
    media::VideoPanel panel{&window, widgets::Panel::Bevel::None, widgets::Panel::Bevel::Lowered};
    widgets::PictureBox picture{&panel};
};

// The frame is drawn at its rectangle, which sticks out above the panel, and only inside the
// panel; hiding the video shows the picture again.
TEST_F(VideoPanelTest, FrameCoversItsRectangleOverThePictureUntilHidden) {
    EXPECT_FALSE(panel.showsVideo());
    panel.showVideoFrame(filled(Qt::red), QRect(0, -40, 360, 314));
    EXPECT_TRUE(panel.showsVideo());
    EXPECT_EQ(pixelOf(panel, 5, 5), QColor(Qt::red));
    EXPECT_EQ(pixelOf(panel, 180, 232), QColor(Qt::red));
    EXPECT_EQ(pixelOf(panel, 360, 100), QColor(Qt::blue));  // right of the 360 columns

    // A later frame replaces the earlier one.
    panel.showVideoFrame(filled(Qt::green), QRect(0, -40, 360, 314));
    EXPECT_EQ(pixelOf(panel, 5, 5), QColor(Qt::green));

    panel.hideVideo();
    EXPECT_FALSE(panel.showsVideo());
    EXPECT_EQ(pixelOf(panel, 5, 5), QColor(Qt::blue));
}

TEST_F(VideoPanelTest, ClickOnTheVideoReachesThePictureBeneath) {
    panel.showVideoFrame(filled(Qt::red), QRect(0, -40, 360, 314));
    QSignalSpy clicks(&picture, &widgets::PictureBox::clicked);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20 + 100, 30 + 100));
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace mediatests
