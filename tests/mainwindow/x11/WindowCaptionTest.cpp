// The captions as X holds them: the main window's title bar text exactly as designed, with
// nothing appended by the toolkit, and the error box captioned with the application title.
#include <gtest/gtest.h>

#include "X11Session.h"

namespace {

using x11test::X11Session;

class WindowCaption : public ::testing::Test {
protected:
    void SetUp() override {
        if (X11Session::xvfbProgram().isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(session.startServer()) << session.why().toStdString();
    }

    X11Session session;
};

TEST_F(WindowCaption, TitleBarReadsTheDesignedCaptionAlone) {
    ASSERT_TRUE(session.startProgram()) << session.why().toStdString();
    const QString designed =
        QString(114, QLatin1Char(' ')) + QStringLiteral("Filmoteca de  Qar  Filmes");
    EXPECT_EQ(session.windowName(session.mainWindow()).toStdString(), designed.toStdString());
}

// Without the background picture the start-up fails with an error box, captioned with the
// program file's name made a title: "FILMOTECA.EXE" gives "Filmoteca".
TEST_F(WindowCaption, ErrorBoxTakesTheApplicationTitle) {
    ASSERT_TRUE(session.startProgram(QStringLiteral("FILMOTECA.EXE"), QStringLiteral("Tela1.jpg")))
        << session.why().toStdString();
    QStringList boxes;
    EXPECT_TRUE(X11Session::waitFor([&] { return !(boxes = session.otherWindows()).isEmpty(); }))
        << "no error box";
    for (const QString& box : boxes) EXPECT_EQ(session.windowName(box).toStdString(), "Filmoteca");
    const QString designed =
        QString(114, QLatin1Char(' ')) + QStringLiteral("Filmoteca de  Qar  Filmes");
    EXPECT_EQ(session.windowName(session.mainWindow()).toStdString(), designed.toStdString());
}

}  // namespace
