#include <gtest/gtest.h>

#include "platform/playback/PlaybackProcess.h"

#include <QApplication>

// The title media drives widgets; the players' notices and frames come through the event loop.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // No display is needed: the offscreen platform unless the environment names another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A music player in a child process runs the helper of this build tree.
    playback::PlaybackProcess::setHelperProgram(PLAYBACK_HELPER_PROGRAM);
    return RUN_ALL_TESTS();
}
