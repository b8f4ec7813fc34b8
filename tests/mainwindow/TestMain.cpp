// Runs the window's tests inside an application object, with the artwork registered.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    Q_INIT_RESOURCE(artwork);
    // No display is needed, not even to list the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
