// The program's entry: `filmoteca [FOLDER]`. Chooses the catalogue folder, creates the one main
// window on it and runs the message loop.
#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <QtGlobal>
#include <iostream>
#include <optional>
#include <string>

#include "mainwindow/CatalogueFolder.h"
#include "mainwindow/FilmotecaApplication.h"
#include "mainwindow/TQarFilme.h"

namespace {

// The places the sample catalogue may be: installed beside the program (bin/../share/...),
// then the project's own folder, for a program run from its build tree.
std::vector<std::string> sampleDirs() {
    const QString installed = QDir::cleanPath(QGuiApplication::applicationDirPath() +
                                              QStringLiteral("/" FILMOTECA_INSTALLED_SAMPLE));
    return {installed.toStdString(), FILMOTECA_SOURCE_SAMPLE};
}

// A start that cannot go on: said on the terminal, if any, and in the error box.
int refuseToStart(const QString& message) {
    std::cerr << "filmoteca: " << message.toStdString() << '\n';
    mainwindow::FilmotecaApplication::reportError(message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The artwork is a static library's resources: they must be registered by hand.
    Q_INIT_RESOURCE(artwork);
    mainwindow::FilmotecaApplication application(argc, argv);
    mainwindow::FilmotecaApplication::keepSortOrdersInUserCache();
    QGuiApplication::setDesktopFileName(QStringLiteral("filmoteca"));

    // Qt has taken its own options out of the arguments; what is left is at most the folder.
    const QStringList arguments = QGuiApplication::arguments().mid(1);
    if (arguments.size() > 1)
        return refuseToStart(QStringLiteral("Uso: filmoteca [PASTA DO CATÁLOGO]"));
    std::optional<std::string> named;
    if (!arguments.isEmpty()) named = arguments.front().toStdString();

    std::string folder;
    try {
        folder = mainwindow::CatalogueFolder({".", QDir::homePath().toStdString(), sampleDirs()})
                     .choose(named);
    } catch (const mainwindow::CatalogueFolderError& error) {
        return refuseToStart(QString::fromStdString(error.what()));
    }

    mainwindow::TQarFilme window(folder);
    window.show();
    return application.exec();
}
