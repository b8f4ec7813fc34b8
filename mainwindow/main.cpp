// The program's entry: the application object, the one main window, the message loop.
#include <QtGlobal>

#include "mainwindow/FilmotecaApplication.h"
#include "mainwindow/TQarFilme.h"

int main(int argc, char** argv) {
    // The artwork is a static library's resources: they must be registered by hand.
    Q_INIT_RESOURCE(artwork);
    mainwindow::FilmotecaApplication application(argc, argv);
    mainwindow::FilmotecaApplication::keepSortOrdersInUserCache();
    mainwindow::TQarFilme window;
    window.show();
    return application.exec();
}
