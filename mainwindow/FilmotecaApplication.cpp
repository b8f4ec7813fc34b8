/*
 * Keeps exceptions out of Qt's event loop by running each event's delivery inside runGuarded().
 * What is caught becomes text and goes to the error sink, by default the error box. The title and
 * the sink are process-wide statics behind accessor functions, so the static methods also work
 * without an object of this class.
 */
#include "mainwindow/FilmotecaApplication.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <exception>

#include "mainwindow/ApplicationTitle.h"
#include "mainwindow/ErrorBox.h"
#include "platform/dbase/Env.h"
#include "platform/text/Windows1252.h"

namespace mainwindow {
namespace {

QString& startedTitle() {
    static QString title;
    return title;
}

void showInErrorBox(const QString& message) {
    showErrorBox(QApplication::activeWindow(), FilmotecaApplication::title(), message);
}

FilmotecaApplication::ErrorSink& errorSink() {
    static FilmotecaApplication::ErrorSink sink = showInErrorBox;
    return sink;
}

// Messages are UTF-8; one that carries a stored value may hold Windows-1252 bytes instead.
QString messageText(const char* what) {
    // hasError() speaks for the decoding just done, so it must follow it. "Ação" stored as
    // Windows-1252 has the bytes 41 E7 E3 6F, which are invalid UTF-8, and takes the second
    // conversion.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArrayView(what));
    if (!utf8.hasError()) return text;
    return QString::fromStdString(text::windows1252ToUtf8(what));
}

}  // namespace

FilmotecaApplication::FilmotecaApplication(int& argc, char** argv) : QApplication(argc, argv) {
    startedTitle() = applicationTitle(QString::fromLocal8Bit(argv[0]));
}

QString FilmotecaApplication::title() {
    // The title is null until the constructor has run; then the running application's first
    // argument serves instead.
    if (!startedTitle().isNull()) return startedTitle();
    return applicationTitle(QCoreApplication::arguments().value(0));
}

void FilmotecaApplication::keepSortOrdersInUserCache() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) return;
    dbase::Env::posix().setSortOrderCacheFolder(
        QFile::encodeName(cache + QStringLiteral("/filmoteca")).toStdString());
}

bool FilmotecaApplication::notify(QObject* receiver, QEvent* event) {
    // Stays false when the handler throws, so Qt sees that event as not handled.
    bool handled = false;
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void FilmotecaApplication::runGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        reportException(error);
    } catch (...) {
        // Something thrown that is not a std::exception carries no readable message, so an empty
        // one is reported.
        reportError(QString());
    }
}

void FilmotecaApplication::setErrorSink(ErrorSink sink) {
    // An empty sink is replaced by the box, so reportError() never calls an empty std::function,
    // which would itself throw.
    errorSink() = sink ? std::move(sink) : ErrorSink(showInErrorBox);
}

void FilmotecaApplication::reportError(const QString& message) { errorSink()(message); }

void FilmotecaApplication::reportException(const std::exception& error) {
    reportError(messageText(error.what()));
}

}  // namespace mainwindow
