#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

namespace x11test {

// A private X server (Xvfb, on a display number it picks itself) and the real program started
// on it, in a copy of the sample catalogue, with Qt's X11 platform: what the user's title bar
// and window manager see. Windows are read and driven with xdotool, as a user's clicks and
// keys reach the program.
class X11Session {
public:
    X11Session() = default;
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // Xvfb as found on PATH; empty when it is not installed.
    static QString xvfbProgram();

    // Starts the server. False (with why()) when it did not come up.
    bool startServer();
    // Copies the sample catalogue into a fresh folder, removes `without` from the copy (if not
    // empty), and starts the program there under `programName` (a copy of the built program,
    // when the name differs from its own). False (with why()) when no window showed.
    bool startProgram(const QString& programName = QString(), const QString& without = QString());
    const QString& why() const { return m_why; }

    // The program's main window (its first visible one) and the other visible windows of the
    // display; window names as X holds them (WM_NAME/_NET_WM_NAME through xdotool).
    const QString& mainWindow() const { return m_window; }
    QStringList otherWindows() const;
    QString windowName(const QString& window) const;

    // xdotool with these arguments on this display; its standard output.
    QString xdotool(const QStringList& arguments) const;
    // A click at `x`, `y` of the main window's client coordinates (the menu bar included).
    void clickAt(int x, int y) const;

    // Waits until `condition` holds or `timeout` passes, letting the program run.
    static bool waitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds(15));
    // Lets `duration` pass (for something that must not happen).
    static void settle(std::chrono::milliseconds duration);

private:
    QProcessEnvironment displayEnvironment() const;

    QProcess m_server;
    QProcess m_program;
    QTemporaryDir m_dir;
    QString m_display;
    QString m_window;
    QString m_why;
};

}  // namespace x11test
