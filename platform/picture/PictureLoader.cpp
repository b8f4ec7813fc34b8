#include "platform/picture/PictureLoader.h"

#include "platform/files/FileLookup.h"
#include "platform/picture/JpegDecoder.h"
#include "platform/picture/PictureError.h"
#include "platform/picture/PixelBudget.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace picture {

namespace {

enum class Format { Bitmap, Icon, Metafile, Jpeg };

// The extension as written: what follows the last dot of the file's own name ("" without one).
std::string extensionOf(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::optional<Format> formatForExtension(const std::string& extension) {
    const QString lower = QString::fromUtf8(extension).toLower();
    if (lower == "bmp") return Format::Bitmap;
    if (lower == "ico") return Format::Icon;
    if (lower == "wmf" || lower == "emf") return Format::Metafile;
    if (lower == "jpg" || lower == "jpeg") return Format::Jpeg;
    return std::nullopt;
}

[[noreturn]] void throwOpenError(const std::string& path, int error) {
    const std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
    throw PictureError("Cannot open file \"" + absolute + "\". " + std::strerror(error));
}

// The whole file, or the file-open error naming it. A directory cannot be opened as a picture.
std::vector<unsigned char> readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throwOpenError(path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        throwOpenError(path, error);
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            throwOpenError(path, error);
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

// Qt refuses, before allocating, an image that would take more than this many MiB; 245 MiB
// holds kPixelBudget pixels at 4 bytes each, the widest format Qt's bmp and ico readers make.
constexpr int kQtAllocationLimitMiB = static_cast<int>((kPixelBudget * 4 + (1 << 20) - 1) >> 20);

// Qt's readers for bmp and ico, held to the pixel budget: by the size the header claims before
// anything is read (a bitmap's header; for an icon, its directory entry), by Qt's allocation
// limit for an icon whose embedded picture claims more than its entry, and by the picture's
// real size afterwards.
QImage readWithQt(const unsigned char* bytes, std::size_t size, const char* format,
                  const char* invalidText) {
    QImageReader::setAllocationLimit(kQtAllocationLimitMiB);
    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    const QSize claimed = reader.size();
    if (claimed.isValid())
        checkPixelBudget(static_cast<std::uint32_t>(claimed.width()),
                         static_cast<std::uint32_t>(claimed.height()));
    QImage image = reader.read();
    if (image.isNull()) throw PictureError(invalidText);
    checkPixelBudget(static_cast<std::uint32_t>(image.width()),
                     static_cast<std::uint32_t>(image.height()));
    return image;
}

Format knownFormat(const std::string& extension) {
    const std::optional<Format> format = formatForExtension(extension);
    if (!format) throw PictureError("Arquivo de imagem com extenção (." + extension + ") ignorado");
    return *format;
}

QImage decodeAs(Format format, const std::string& extension, const unsigned char* data,
                std::size_t size, QSize shownSize) {
    switch (format) {
        case Format::Jpeg:
            return decodeJpeg(data, size, shownSize);
        case Format::Bitmap:
            return readWithQt(data, size, "bmp", "Bitmap image is not valid");
        case Format::Icon:
            return readWithQt(data, size, "ico", "Icon image is not valid");
        case Format::Metafile:
            break;
    }
    throw PictureError("Formato de imagem (." + extension + ") não suportado");
}

}  // namespace

QImage loadPicture(const std::string& path, QSize shownSize) {
    const std::string extension = extensionOf(path);
    const Format format = knownFormat(extension);
    const std::vector<unsigned char> bytes = readWholeFile(files::findFile(path, files::Wanted::AnyEntry).value_or(path));
    return decodeAs(format, extension, bytes.data(), bytes.size(), shownSize);
}

QImage decodePicture(const std::string& extension, const unsigned char* data, std::size_t size,
                     QSize shownSize) {
    return decodeAs(knownFormat(extension), extension, data, size, shownSize);
}

}  // namespace picture
