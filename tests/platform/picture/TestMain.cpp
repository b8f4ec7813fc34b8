#include <gtest/gtest.h>

#include <QGuiApplication>

// Qt's image readers find their plugins through the application object. No display is needed:
// the offscreen platform is used unless the environment names another.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
