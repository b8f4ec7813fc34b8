#include <gtest/gtest.h>

#include "platform/playback/PlaybackProcess.h"

#include "mainwindow/FilmotecaApplication.h"

// The whole window, as the program builds it: its artwork comes from a static library's
// resources, registered by hand.
int main(int argc, char** argv) {
    Q_INIT_RESOURCE(artwork);
    ::testing::InitGoogleTest(&argc, argv);
    // No display is needed: the offscreen platform unless the environment names another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    mainwindow::FilmotecaApplication app(argc, argv);
    // A music player in a child process runs the helper of this build tree.
    playback::PlaybackProcess::setHelperProgram(PLAYBACK_HELPER_PROGRAM);
    return RUN_ALL_TESTS();
}
