/*
 * Builds a throwaway media tree on disk for the tests. The constructor makes the working directory
 * one level below a temporary root, and add fills it by copying a ready file chosen by kind or by
 * writing a line of text. QTemporaryDir removes the tree on destruction.
 */
#include "tests/media/MediaFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include "tests/platform/playback/MediaFixtures.h"

namespace mediatests {

namespace {

// The sample catalogue's own poster and tune stand in for any valid JPEG and soundtrack; the
// tune lasts some seconds, so it is still playing when a test looks.
const char* const kSamplePoster = FILMOTECA_SAMPLE_DIR "/Casablanca.jpg";
const char* const kSampleTune = FILMOTECA_SAMPLE_DIR "/Casablanca.wma";

std::optional<std::string> sourceOf(Kind kind) {
    switch (kind) {
        case Kind::Music:
            return std::string(kSampleTune);
        case Kind::Trailer:
            return fixtures::mediaFile(fixtures::Media::Trailer);
        case Kind::AudioOnly:
            return fixtures::mediaFile(fixtures::Media::AudioOnly);
        case Kind::Broken:
            return fixtures::mediaFile(fixtures::Media::Broken);
        case Kind::Poster:
            return std::string(kSamplePoster);
        case Kind::NotAPicture:
            // add writes this text itself, before it would ask for a source.
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

MediaFolder::MediaFolder() {
    QDir(m_root.path()).mkpath("dados");
    m_dataDir = QDir(m_root.path()).filePath("dados").toStdString();
}

std::string MediaFolder::parentDir() const { return m_root.path().toStdString(); }

bool MediaFolder::add(const std::string& name, Kind kind) {
    const QString target =
        QDir(QString::fromStdString(m_dataDir)).filePath(QString::fromStdString(name));
    // A name such as "sub/Filme.jpg" needs its folder first, since neither open nor copy creates
    // one.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy refuses to overwrite, so a repeated name would otherwise fail.
    QFile::remove(target);
    if (kind == Kind::NotAPicture) {
        QFile file(target);
        return file.open(QIODevice::WriteOnly) && file.write("isto nao e uma figura\n") > 0;
    }
    const std::optional<std::string> source = sourceOf(kind);
    // An empty source short-circuits to false and is not dereferenced.
    return source && QFile::copy(QString::fromStdString(*source), target);
}

}  // namespace mediatests
