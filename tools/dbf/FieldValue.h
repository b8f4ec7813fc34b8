#pragma once

#include <string>
#include <string_view>

#include "platform/dbase/FieldInfo.h"

namespace dbftool {

// Turns a value typed on the command line (UTF-8) into the form the engine's Record takes for
// `field` (Windows-1252 text, plain decimal numbers, YYYYMMDD dates, T/F). Throws ToolError
// naming the field when the value cannot be stored as given: a character outside
// Windows-1252, text wider than the field, a malformed number or date, more decimals than the
// field keeps, a field kind the tool does not write. Nothing is cut or rounded silently.
std::string toRecordValue(const dbase::FieldInfo& field, std::string_view utf8);

}  // namespace dbftool
