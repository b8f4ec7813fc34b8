#pragma once

#include <optional>
#include <string>

// Short media files for the player's tests, made with ffmpeg the first time they are asked for
// and kept in the build tree. Each is written under a temporary name and renamed into place, so
// test processes running side by side never see half a file.
namespace fixtures {

enum class Media {
    Music,      // .wma, 0.6 s of a tone
    Tune,       // .wma, 3 s of a tone: long enough to seek in and still be playing
    Trailer,    // .wmv, 1 s of 160x120 test pattern at 10 frames a second, with sound
    AudioOnly,  // .wmv holding only 0.6 s of sound
    Broken,     // .wmv of pseudo-random bytes
};

// The file's absolute path, or nullopt when it could not be made (no ffmpeg).
std::optional<std::string> mediaFile(Media media);

}  // namespace fixtures
