#pragma once

#include <cstdint>
#include <optional>

#include "platform/dbase/Env.h"
#include "platform/dbase/File.h"

namespace dbase {

// Writes `today` as the table's last update (bytes 1-3) and, when given, the record count
// (bytes 4-7), in one write.
void stampHeader(File& file, const Date& today, std::optional<std::uint32_t> count);

}  // namespace dbase
