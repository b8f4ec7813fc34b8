#pragma once

#include <QIcon>
#include <QImage>

namespace mainwindow {

// A menu entry's picture: the designed 64 x 64 picture shrunk into a 16 x 16 square, the colour
// of its bottom-left pixel made transparent.
QImage menuPicture(const QImage& designed);
QIcon menuIcon(const QString& resourcePath);

}  // namespace mainwindow
