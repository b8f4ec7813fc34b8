#include <gtest/gtest.h>

#include <QCoreApplication>

// The players' notices and frames come through the Qt event loop.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
