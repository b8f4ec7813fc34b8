// The entry of the artwork tests: the program's compiled artwork registered and an application
// object on Qt's offscreen platform (unless QT_QPA_PLATFORM names another), for the image
// readers.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    Q_INIT_RESOURCE(artwork);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
