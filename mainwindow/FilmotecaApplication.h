#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace mainwindow {

// The application object. Every event the window and its controls handle passes through
// notify(); an exception thrown by a handler ends that handler and is shown in the error box
// here, so none ever crosses Qt's event loop and the program carries on.
//
// The application title (applicationTitle() of the program's path) is kept here for the error
// box's caption. It is deliberately not Qt's application display name: Qt's X11 platform
// appends that name to every window title, and the main window's caption must reach the
// title bar exactly as designed.
class FilmotecaApplication : public QApplication {
    Q_OBJECT
public:
    FilmotecaApplication(int& argc, char** argv);

    // The error box's caption: the title of the program started, or of the program file behind
    // whatever application object runs (the tests' own).
    static QString title();

    bool notify(QObject* receiver, QEvent* event) override;

    // Lets the table engine keep the orders of "order by" in the user's cache folder
    // (~/.cache/filmoteca), so a start-up over unchanged name lists sorts nothing. The program's
    // entry calls it; tests leave it off.
    static void keepSortOrdersInUserCache();

    // Runs one handler under the same rule: an exception is shown, not propagated.
    static void runGuarded(const std::function<void()>& handler);

    // Where errors go; the error box by default (and again after setErrorSink(nullptr)).
    // Tests replace it to read the messages.
    using ErrorSink = std::function<void(const QString& message)>;
    static void setErrorSink(ErrorSink sink);
    static void reportError(const QString& message);
    // The message of `error` (UTF-8, or Windows-1252 where it carries a stored value).
    static void reportException(const std::exception& error);
};

}  // namespace mainwindow
