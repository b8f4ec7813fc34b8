#pragma once

#include <QString>

namespace mainwindow {

// The application title (task-bar entry, caption of error boxes): the program file's name
// without its folder and without everything from its first "." on, every character after the
// first in lower case. "/usr/bin/FILMOTECA.bin" gives "Filmoteca".
QString applicationTitle(const QString& programPath);

}  // namespace mainwindow
