#pragma once

#include <QTemporaryDir>

#include <string>

// A catalogue's working directory for the title media tests, in a temporary folder: media files
// are put into it under the names their titles give them. The folder is a sub-folder of the
// temporary one, so a test can also place a file just outside it.
namespace mediatests {

enum class Kind {
    Music,        // a .wma tune some seconds long
    Trailer,      // a .wmv of one second with video and sound
    AudioOnly,    // a .wmv holding sound only
    Broken,       // media of pseudo-random bytes
    Poster,       // a valid JPEG picture
    NotAPicture,  // a .jpg holding text
};

class MediaFolder {
public:
    MediaFolder();

    // The working directory, an absolute path in the file system's encoding.
    const std::string& dataDir() const { return m_dataDir; }
    // The folder that holds the working directory.
    std::string parentDir() const;

    // Puts a file of `kind` at `name` (UTF-8, relative to the working directory; its folder is
    // made when missing). False when the media could not be made (no ffmpeg).
    bool add(const std::string& name, Kind kind);

private:
    QTemporaryDir m_root;
    std::string m_dataDir;
};

}  // namespace mediatests
