/*
 * Makes the test media on demand and returns their paths. mediaFile() looks up a recipe, returns
 * the file at once if it is already in the fixture folder, and otherwise builds it with ffmpeg or
 * from random bytes. An existing file is taken as it is, so a changed recipe takes effect only
 * once the old file is deleted.
 */
#include "tests/platform/playback/MediaFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

namespace fixtures {

namespace {

struct Recipe {
    const char* name;
    QStringList ffmpegInputs;  // empty: random bytes instead
};

Recipe recipeFor(Media media) {
    switch (media) {
        case Media::Music:
            return {"musica.wma",
                    {"-f", "lavfi", "-i", "sine=frequency=440:duration=0.6", "-c:a", "wmav2"}};
        case Media::Tune:
            return {"tema.wma",
                    {"-f", "lavfi", "-i", "sine=frequency=660:duration=3", "-c:a", "wmav2"}};
        case Media::Trailer:
            return {"trailer.wmv",
                    {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=1", "-f", "lavfi",
                     "-i", "sine=frequency=330:duration=1", "-c:v", "wmv2", "-c:a", "wmav2",
                     "-shortest"}};
        case Media::AudioOnly:
            return {"som.wmv",
                    {"-f", "lavfi", "-i", "sine=frequency=550:duration=0.6", "-c:a", "wmav2"}};
        case Media::Broken:
            return {"quebrado.wmv", {}};
    }
    // Reached only by a value outside the enumeration.
    return {"", {}};
}

bool makeWithFfmpeg(const QStringList& inputs, const QString& target) {
    QProcess ffmpeg;
    // The arguments go as a list with no shell between, so paths need no quoting. The asf format
    // is named because the temporary name's ending does not tell ffmpeg which container to write.
    ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y", "-nostdin"} + inputs +
                               QStringList{"-f", "asf", target});
    // The wait also fails when ffmpeg cannot be started or takes over a minute.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

bool makeRandomBytes(const QString& target) {
    QRandomGenerator generator(20261221);  // the same bytes every time
    QByteArray bytes(64 * 1024, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator.bounded(256));
    QFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

std::optional<std::string> mediaFile(Media media) {
    const Recipe recipe = recipeFor(media);
    const QDir folder(PLAYBACK_FIXTURE_DIR);
    const QString path = folder.absoluteFilePath(recipe.name);
    if (QFile::exists(path)) return path.toStdString();

    QDir().mkpath(folder.path());
    // The process id keeps two test programs from writing to the same temporary file.
    const QString temporary = path + ".part" + QString::number(QCoreApplication::applicationPid());
    const bool made = recipe.ffmpegInputs.isEmpty()
                          ? makeRandomBytes(temporary)
                          : makeWithFfmpeg(recipe.ffmpegInputs, temporary);
    // QFile::rename does not overwrite, so it fails if another process finished first. The
    // temporary copy is then dropped, and the check below finds the other process's file.
    if (!made || !QFile::rename(temporary, path)) QFile::remove(temporary);
    if (!QFile::exists(path)) return std::nullopt;
    return path.toStdString();
}

}  // namespace fixtures
