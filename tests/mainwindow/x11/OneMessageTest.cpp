// A running time that cannot be converted, left by a click on another title in the real
// program under X: one error box, however the window manager hands the activation back.
#include <gtest/gtest.h>

#include "X11Session.h"

namespace {

using namespace std::chrono_literals;
using x11test::X11Session;

// Window coordinates (the menu bar, about 22 pixels high, above the client area): the title
// list's first and fourth rows, and the film record panel's running time edit (DBEdit8, at
// 312 + 74, 156 in the client area, 37 x 23).
constexpr int kListX = 100;
constexpr int kFirstTitleY = 30;
constexpr int kFourthTitleY = 62;
constexpr int kRunningTimeX = 404;
constexpr int kRunningTimeY = 189;

TEST(OneMessage, ARefusedRunningTimeLeftForAnotherTitleShowsOneBox) {
    if (X11Session::xvfbProgram().isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    X11Session session;
    ASSERT_TRUE(session.startServer()) << session.why().toStdString();
    ASSERT_TRUE(session.startProgram()) << session.why().toStdString();
    const QString window = session.mainWindow();
    X11Session::settle(1000ms);  // the start-up routine runs at the first activation

    session.clickAt(kListX, kFirstTitleY);
    X11Session::settle(300ms);
    session.clickAt(kRunningTimeX, kRunningTimeY);
    session.xdotool(
        {QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("ctrl+a")});
    session.xdotool(
        {QStringLiteral("type"), QStringLiteral("--window"), window, QStringLiteral("1-2")});
    X11Session::settle(300ms);
    session.clickAt(kListX, kFourthTitleY);

    // Each box is answered with Enter, as a user would; then any other box that opens counts.
    int boxes = 0;
    QStringList open;
    while (boxes < 3 &&
           X11Session::waitFor([&] { return !(open = session.otherWindows()).isEmpty(); },
                               boxes == 0 ? 15000ms : 2000ms)) {
        ++boxes;
        const QString box = open.first();
        session.xdotool(
            {QStringLiteral("key"), QStringLiteral("--window"), box, QStringLiteral("Return")});
        ASSERT_TRUE(X11Session::waitFor([&] { return !session.otherWindows().contains(box); }))
            << "the box did not close";
    }
    EXPECT_EQ(boxes, 1);
}

}  // namespace
