// Runs the tests that drive the real program under a private X server. They talk to it only
// through processes (Xvfb, the program, xdotool): no window of their own, no display needed.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
