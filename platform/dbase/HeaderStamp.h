#pragma once

#include <cstdint>
#include <optional>

#include "platform/dbase/File.h"

namespace dbase {

// Writes today's date as the table's last update (bytes 1-3) and, when given, the record
// count (bytes 4-7), in one write.
void stampHeader(File& file, std::optional<std::uint32_t> count);

}  // namespace dbase
