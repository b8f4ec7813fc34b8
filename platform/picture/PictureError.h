#pragma once

#include <stdexcept>
#include <string>

namespace picture {

// A picture that could not be loaded; what() is the text the user sees.
class PictureError : public std::runtime_error {
public:
    explicit PictureError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace picture
