/*
 * Prepares menu artwork: menuIcon loads a resource and hands it to menuPicture, which clears the
 * background colour and then shrinks the result; a picture that fails to load ends as an empty
 * icon.
 */
#include "mainwindow/MenuPicture.h"

#include <QPixmap>

namespace mainwindow {

QImage menuPicture(const QImage& designed) {
    if (designed.isNull()) return {};
    QImage picture = designed.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparentColour = picture.pixel(0, picture.height() - 1);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (line[x] == transparentColour) line[x] = qRgba(0, 0, 0, 0);
    }
    // Scaled last, because smoothing blends neighbouring colours and the exact match above would
    // then miss the edges.
    return picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QIcon menuIcon(const QString& resourcePath) {
    const QImage picture = menuPicture(QImage(resourcePath));
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

}  // namespace mainwindow
