#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mainwindow {

// A folder that cannot be the catalogue, or a first start that could not make one. The
// message is the user's (UTF-8, Portuguese) and names the folder.
class CatalogueFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which folder the program works in: the data directory every table and media file is named
// relative to. The program is started as `filmoteca [FOLDER]`:
//
//   1. a named folder is the catalogue when it holds a film table; one that does not exist, is
//      not a folder or holds no film table is refused, and nothing is created in or for it;
//   2. with no folder, the working directory is the catalogue when it holds a film table;
//   3. otherwise `Filmoteca` in the home folder is, and the start that finds no film table
//      there fills it with a copy of the sample catalogue first (made if need be; files
//      already there are kept, never overwritten). The film table is copied last, so a copy
//      cut short is completed by the next start, and once it is there nothing is copied again.
//
// "Holds a film table": a regular file named Filme.DBF, by its exact name or ignoring case,
// found by the lookup the engine opens it with. Uses QtCore only; the caller supplies every
// place.
class CatalogueFolder {
public:
    struct Places {
        std::string workingDir;               // the program's working directory, "." normally
        std::string homeDir;                  // the user's home folder
        std::vector<std::string> sampleDirs;  // where the sample may be, first choice first
    };

    explicit CatalogueFolder(Places places);

    // The folder to work in: `named` itself, `workingDir` itself, or homeDir + "/Filmoteca".
    // Throws CatalogueFolderError.
    std::string choose(const std::optional<std::string>& named) const;

    // True when `dir` has a regular file named Filme.DBF (exact name first, then any case).
    static bool holdsFilmTable(const std::string& dir);

    // The name of the catalogue folder in the home folder.
    static constexpr const char* kHomeCatalogue = "Filmoteca";

private:
    std::string namedFolder(const std::string& named) const;
    std::string homeCatalogue() const;
    std::string sampleDir() const;

    Places m_places;
};

}  // namespace mainwindow
