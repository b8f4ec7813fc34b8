#pragma once

#include <string>

namespace consultation {

// The filter condition of a consultation by name, for view modes 2 to 5: mode 2 any of the six
// actor fields, mode 3 the director, mode 4 the style, mode 5 the studio, each equal to `name`
// exactly. Throws std::logic_error for any other mode.
std::string nameCondition(int viewMode, const std::string& name);

}  // namespace consultation
