#pragma once

#include <stdexcept>
#include <string>

namespace playback {

// The text of a failure that GStreamer (or the helper process) gives no text for.
inline constexpr const char* kUnknownPlaybackError = "Código de erro desconhecido";

// A player operation that failed; what() is the text the user sees.
class PlaybackError : public std::runtime_error {
public:
    explicit PlaybackError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace playback
