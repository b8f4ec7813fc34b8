#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dbase/FieldInfo.h"

// How a record view turns the engine's stored values (dbase::Record's text forms) into what it
// shows and reads as numbers, and what it is given back into stored values. Texts are
// Windows-1252 bytes throughout.
namespace catalogue::fieldconversion {

// A number written the way a user types it: optional blanks, an optional sign, digits with at
// most one decimal separator ('.' or ','), an optional exponent. nullopt for anything else
// (including an empty text, "inf" and "nan").
std::optional<double> parseNumber(std::string_view text);

// The text shown for a stored value. Numeric fields show their number in plain form ("12",
// "1.5", "" when blank) whatever the padding or decimals on disk; other fields as stored.
std::string displayText(const dbase::FieldInfo& field, const std::string& stored);

// The number read from a stored value. A blank value reads 0; a numeric field holding something
// unreadable reads 0 (the engine treats it as blank). A text (or other non-numeric) field holding
// something that is not a number throws ConversionError.
double toNumber(const dbase::FieldInfo& field, const std::string& stored);

// The stored value for a text assigned to a field. Character fields are cut to their width
// without a message; numeric fields take a number (blank text clears them) and throw
// ConversionError for anything else.
std::string fromText(const dbase::FieldInfo& field, std::string_view text);

// The stored value for a number assigned to a field. Numeric fields get the number with the
// field's decimals (the engine refuses one too wide for the column when the record is stored);
// any other field throws ConversionError.
std::string fromNumber(const dbase::FieldInfo& field, double value);

}  // namespace catalogue::fieldconversion
