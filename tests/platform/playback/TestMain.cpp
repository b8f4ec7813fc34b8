#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/playback/PlaybackProcess.h"

// The players' notices and frames come through the Qt event loop. A player placed in a child
// process runs the helper of this build tree: the tests do not run beside it.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    playback::PlaybackProcess::setHelperProgram(PLAYBACK_HELPER_PROGRAM);
    return RUN_ALL_TESTS();
}
