// The window's own key rule: Enter on a focused push button presses it, as on the original
// desktop (Qt's buttons answer only the space bar).
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "mainwindow/FilmotecaApplication.h"
#include "mainwindow/TQarFilme.h"

namespace {

TEST(WindowKeys, EnterOnAFocusedButtonPressesIt) {
    // No catalogue is needed; the start-up's complaint about the missing tables is set aside.
    QTemporaryDir empty;
    QStringList errors;
    mainwindow::FilmotecaApplication::setErrorSink(
        [&](const QString& message) { errors << message; });
    mainwindow::TQarFilme window(empty.path().toStdString(), mainwindow::TQarFilme::Sound::Silent);
    auto* button = new QPushButton(QStringLiteral("Novo Filme"), window.centralWidget());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }, 2000));

    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        QSignalSpy clicks(button, &QPushButton::clicked);
        QTest::keyClick(button, key);
        EXPECT_TRUE(clicks.wait(2000) || clicks.count() == 1) << key;
        EXPECT_EQ(clicks.count(), 1) << key;
    }
    // Any other key still reaches the button as before.
    QSignalSpy clicks(button, &QPushButton::clicked);
    QTest::keyClick(button, Qt::Key_A);
    QTest::qWait(50);
    EXPECT_EQ(clicks.count(), 0);
    mainwindow::FilmotecaApplication::setErrorSink(nullptr);
}

}  // namespace
