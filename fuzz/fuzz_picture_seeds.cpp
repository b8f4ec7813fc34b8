// Writes seeds for fuzz_picture from a folder of JPEG pictures: each JPEG as it is, at full
// and at poster size, and a few of them made small and saved as bmp and ico by Qt.
//
//     fuzz_picture_seeds <folder of .jpg files> <seed folder>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "fuzz/PictureInput.h"
#include "platform/picture/PictureLoader.h"

namespace {

void writeSeed(const QString& path, unsigned char selector, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.putChar(static_cast<char>(selector));
    file.write(bytes);
}

QByteArray saved(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_picture_seeds <pictures folder> <seed folder>\n");
        return 2;
    }
    const QDir pictures(QString::fromLocal8Bit(argv[1]));
    QDir seeds(QString::fromLocal8Bit(argv[2]));
    seeds.mkpath(".");
    int written = 0;
    const QStringList names = pictures.entryList({"*.jpg", "*.JPG"}, QDir::Files, QDir::Name);
    for (int i = 0; i < names.size(); ++i) {
        QFile file(pictures.filePath(names[i]));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray jpeg = file.readAll();
        const QString stem = QString("seed-%1").arg(i, 3, 10, QChar('0'));
        writeSeed(seeds.filePath(stem + "-full.jpg"), fuzz::selector(0, 0), jpeg);
        writeSeed(seeds.filePath(stem + "-poster.jpg"), fuzz::selector(0, 1), jpeg);
        written += 2;
        if (i % 8 != 0) continue;
        // Small, so that mutating them stays fast: 48 pixels across, in several depths.
        const QImage small =
            picture::decodePicture("jpg", reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                   static_cast<std::size_t>(jpeg.size()), QSize(48, 48))
                .scaledToWidth(48);
        writeSeed(seeds.filePath(stem + "-rgb.bmp"), fuzz::selector(1, 0),
                  saved(small.convertToFormat(QImage::Format_RGB32), "BMP"));
        writeSeed(seeds.filePath(stem + "-indexed.bmp"), fuzz::selector(1, 1),
                  saved(small.convertToFormat(QImage::Format_Indexed8), "BMP"));
        writeSeed(seeds.filePath(stem + "-argb.ico"), fuzz::selector(2, 0),
                  saved(small.convertToFormat(QImage::Format_ARGB32).scaled(32, 32), "ICO"));
        writeSeed(seeds.filePath(stem + "-rgb.ico"), fuzz::selector(2, 1),
                  saved(small.convertToFormat(QImage::Format_RGB32).scaled(64, 64), "ICO"));
        written += 4;
    }
    std::printf("%d seeds written to %s\n", written, argv[2]);
    return written > 0 ? 0 : 1;
}
