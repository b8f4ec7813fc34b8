/*
 * Runs the built program on a virtual X display of its own and drives it from outside through
 * short xdotool processes. The server must come up first, because its display number goes into the
 * environment of the program and of each xdotool call. Starting the program then finds the main
 * window's id, which clicks are aimed at and which is left out of the list of other windows.
 * Failed starts return false and leave the reason in m_why. Waiting is done by polling, with no
 * event loop.
 */
#include "X11Session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <filesystem>

namespace x11test {

namespace {

// Milliseconds allowed for a process to start and for one xdotool call to finish.
constexpr int kProcessMs = 10000;

}  // namespace

X11Session::~X11Session() {
    // The program goes before the server, so it can close while its display still exists. Each
    // gets three seconds to end politely before it is killed.
    for (QProcess* process : {&m_program, &m_server}) {
        if (process->state() == QProcess::NotRunning) continue;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

QString X11Session::xvfbProgram() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }

bool X11Session::startServer() {
    // -displayfd 1: the server takes the first free display and writes its number to stdout.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(xvfbProgram(),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(kProcessMs)) {
        m_why = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return false;
    }
    QByteArray number;
    // The number may arrive in pieces, so output is gathered up to the newline. waitForReadyRead
    // also lets QProcess take in data and notice an exit without an event loop; a server that has
    // ended stops the wait early.
    waitFor([&] {
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
        return number.contains('\n') || m_server.state() == QProcess::NotRunning;
    });
    if (!number.contains('\n')) {
        m_why = QStringLiteral("Xvfb gave no display number");
        return false;
    }
    // Output "99\n" becomes the display name ":99".
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

QProcessEnvironment X11Session::displayEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The desktop's authority file belongs to another display; this server is started without one.
    environment.remove(QStringLiteral("XAUTHORITY"));
    return environment;
}

// Needs a started server, and serves one call per session: the copy has no overwrite option, so
// files already there would make it throw.
bool X11Session::startProgram(const QString& programName, const QString& without) {
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder");
        return false;
    }
    const std::filesystem::path folder = m_dir.path().toStdString();
    std::filesystem::copy(FILMOTECA_SAMPLE_DIR, folder / "catalogue",
                          std::filesystem::copy_options::recursive);
    const QString catalogue = m_dir.filePath(QStringLiteral("catalogue"));
    if (!without.isEmpty()) QFile::remove(catalogue + QLatin1Char('/') + without);

    QString program = QStringLiteral(FILMOTECA_PROGRAM);
    if (!programName.isEmpty()) {
        const QString copy = m_dir.filePath(programName);
        QFile::copy(program, copy);
        program = copy;
    }
    m_program.setProcessEnvironment(displayEnvironment());
    // The program gets no arguments; the copied catalogue is its working folder, while a renamed
    // program file lies one level above.
    m_program.setWorkingDirectory(catalogue);
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.setStandardOutputFile(QProcess::nullDevice());
    m_program.start(program, {});
    if (!m_program.waitForStarted(kProcessMs)) {
        m_why = QStringLiteral("the program did not start: ") + m_program.errorString();
        return false;
    }
    const QString pid = QString::number(m_program.processId());
    waitFor([&] {
        // The name pattern "." matches any window with a non-empty name. Several ids may come
        // back, one per line, and the first is kept. The search repeats until a window shows or
        // the program ends.
        m_window = xdotool({QStringLiteral("search"), QStringLiteral("--pid"), pid,
                            QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                            QStringLiteral(".")})
                       .section(QLatin1Char('\n'), 0, 0)
                       .trimmed();
        return !m_window.isEmpty() || m_program.state() == QProcess::NotRunning;
    });
    if (m_window.isEmpty()) {
        m_why = QStringLiteral("the program showed no window");
        return false;
    }
    return true;
}

// A failed or overlong call is not reported: the caller gets whatever was printed, often nothing,
// which the searches read as "no window yet".
QString X11Session::xdotool(const QStringList& arguments) const {
    QProcess tool;
    tool.setProcessEnvironment(displayEnvironment());
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(kProcessMs)) tool.kill();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QStringList X11Session::otherWindows() const {
    // No process id is given, so the search covers the whole display, error boxes included.
    QStringList windows = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--name"), QStringLiteral(".")})
                              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    windows.removeAll(m_window);
    return windows;
}

QString X11Session::windowName(const QString& window) const {
    QString name = xdotool({QStringLiteral("getwindowname"), window});
    // Only xdotool's own line end is cut. Trimming would also take the blanks that belong to a
    // caption, such as the 114 leading ones of the main window.
    if (name.endsWith(QLatin1Char('\n'))) name.chop(1);
    return name;
}

void X11Session::clickAt(int x, int y) const {
    // Move and click go in one call, so the click follows at the place just reached.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_window, QString::number(x),
             QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
}

bool X11Session::waitFor(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested at least once, even with a zero timeout. The clock is read only
    // between tests, so a slow condition can overrun the limit by its own length.
    while (!condition()) {
        if (clock.elapsed() > timeout.count()) return false;
        QThread::msleep(50);
    }
    return true;
}

// Blocks only the test's thread; the program is a separate process and carries on.
void X11Session::settle(std::chrono::milliseconds duration) { QThread::msleep(duration.count()); }

}  // namespace x11test
