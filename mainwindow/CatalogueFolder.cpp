/*
 * Settles on the catalogue folder, creating it from the sample when the home folder has none.
 * choose() tries a named folder, the working directory and the home catalogue in that order, and
 * the presence of the film table decides at each step. Refusals leave through refuse(), which
 * throws CatalogueFolderError with a message for the user. Only the home branch writes to disk.
 */
#include "mainwindow/CatalogueFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "catalogue/CatalogueTables.h"
#include "platform/files/FileLookup.h"

namespace mainwindow {
namespace {

const QString kFilmTable =
    QString::fromLatin1(catalogue::tables::kFilmFile.data(),
                        static_cast<qsizetype>(catalogue::tables::kFilmFile.size()));
// Files of the sample folder that are not part of a catalogue.
const QStringList kNotCatalogue = {QStringLiteral("README.md")};

QString qt(const std::string& path) { return QString::fromStdString(path); }

// [[noreturn]] lets sampleDir() end in a refusal without a return value.
[[noreturn]] void refuse(const QString& message) {
    throw CatalogueFolderError(message.toStdString());
}

QString quoted(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

bool isFilmTable(const QString& name) { return name.compare(kFilmTable, Qt::CaseInsensitive) == 0; }

// Copies `from` to `to` through a temporary file renamed into place, so `to` is never there
// half-written. The copy is the user's to change: read-write whatever the source's mode.
void copyFile(const QString& from, const QString& to, const QString& folder) {
    QFile source(from);
    QSaveFile target(to);
    // Throwing from here destroys `target` uncommitted, and QSaveFile then discards its temporary
    // file.
    const auto fail = [&](const QString& reason) {
        refuse(
            QStringLiteral("Não foi possível copiar o catálogo de exemplo para a pasta %1 (%2: %3)")
                .arg(quoted(folder), QFileInfo(from).fileName(), reason));
    };
    if (!source.open(QIODevice::ReadOnly)) fail(source.errorString());
    if (!target.open(QIODevice::WriteOnly)) fail(target.errorString());
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        // An empty chunk alone is no failure; only an error on the source makes it one.
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) fail(source.errorString());
        // A short write counts as a failure too, so a full disk cannot pass for a finished copy.
        if (target.write(chunk) != chunk.size()) fail(target.errorString());
    }
    if (!target.commit()) fail(target.errorString());
}

// Copies every catalogue file of `sample` that `folder` lacks (by name, ignoring case, as the
// catalogue looks files up), the film table last.
void copyMissingFiles(const QString& sample, const QString& folder) {
    QFileInfoList entries = QDir(sample).entryInfoList(QDir::Files, QDir::Name);
    // Moves the film table behind the rest and keeps the others in name order: A.DBF, Filme.DBF,
    // Z.DBF becomes A.DBF, Z.DBF, Filme.DBF. homeCatalogue() looks only for the film table, so it
    // must not arrive before the files it vouches for.
    std::stable_partition(entries.begin(), entries.end(),
                          [](const QFileInfo& entry) { return !isFilmTable(entry.fileName()); });
    for (const QFileInfo& entry : entries) {
        if (kNotCatalogue.contains(entry.fileName())) continue;
        const QString target = folder + QLatin1Char('/') + entry.fileName();
        if (files::findFile(target.toStdString(), files::Wanted::AnyEntry)) continue;
        copyFile(entry.filePath(), target, folder);
    }
}

}  // namespace

CatalogueFolder::CatalogueFolder(Places places) : m_places(std::move(places)) {}

bool CatalogueFolder::holdsFilmTable(const std::string& dir) {
    return files::findFile(dir + "/" + std::string(catalogue::tables::kFilmFile),
                           files::Wanted::RegularFile)
        .has_value();
}

std::string CatalogueFolder::choose(const std::optional<std::string>& named) const {
    // A named folder settles the matter: if it is refused, the error goes to the caller and no
    // other folder is tried.
    if (named) return namedFolder(*named);
    if (holdsFilmTable(m_places.workingDir)) return m_places.workingDir;
    return homeCatalogue();
}

std::string CatalogueFolder::namedFolder(const std::string& named) const {
    const QFileInfo folder(qt(named));
    // The empty name has to stop here, because holdsFilmTable() would turn it into a path in the
    // root folder.
    if (named.empty() || !folder.exists())
        refuse(QStringLiteral("A pasta %1 não existe").arg(quoted(qt(named))));
    if (!folder.isDir()) refuse(QStringLiteral("%1 não é uma pasta").arg(quoted(qt(named))));
    if (!holdsFilmTable(named))
        refuse(QStringLiteral("A pasta %1 não tem a tabela de filmes %2: não é um catálogo")
                   .arg(quoted(qt(named)), kFilmTable));
    return named;
}

std::string CatalogueFolder::homeCatalogue() const {
    const std::string home = m_places.homeDir + "/" + kHomeCatalogue;
    // The usual start ends here, with nothing created or copied.
    if (holdsFilmTable(home)) return home;

    const QString folder = qt(home);
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        refuse(QStringLiteral("%1 não é uma pasta: o catálogo de exemplo não pode ser copiado "
                              "para ela")
                   .arg(quoted(folder)));
    // The sample is located before the folder is made, so a missing sample does not leave an empty
    // folder behind. mkpath() also succeeds when the folder already exists, which lets an
    // interrupted copy continue.
    const QString sample = qt(sampleDir());
    if (!QDir().mkpath(folder))
        refuse(QStringLiteral("Não foi possível criar a pasta %1").arg(quoted(folder)));
    copyMissingFiles(sample, folder);
    return home;
}

std::string CatalogueFolder::sampleDir() const {
    // Keeps the places searched, so the refusal can list them all.
    QStringList tried;
    for (const std::string& dir : m_places.sampleDirs) {
        if (holdsFilmTable(dir)) return dir;
        tried << quoted(qt(dir));
    }
    refuse(QStringLiteral("O catálogo de exemplo não foi encontrado (procurado em %1) e a pasta "
                          "%2 não tem a tabela de filmes %3")
               .arg(tried.join(QStringLiteral(", ")),
                    quoted(qt(m_places.homeDir + "/" + kHomeCatalogue)), kFilmTable));
}

}  // namespace mainwindow
