/*
 * Derives a title from a program path by successive cuts; a file name that starts with a dot
 * leaves an empty title.
 */
#include "mainwindow/ApplicationTitle.h"

namespace mainwindow {

QString applicationTitle(const QString& programPath) {
    QString name = programPath.section(QLatin1Char('/'), -1);
    name = name.left(name.indexOf(QLatin1Char('.')) < 0 ? name.size()
                                                        : name.indexOf(QLatin1Char('.')));
    if (name.isEmpty()) return name;
    return name.left(1) + name.mid(1).toLower();
}

}  // namespace mainwindow
