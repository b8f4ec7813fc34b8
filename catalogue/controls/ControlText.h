#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The one place where the controls turn the system's Windows-1252 texts into what the screen
// shows and back.
namespace catalogue {

QString toScreen(std::string_view windows1252);
// nullopt when the text holds a character that Windows-1252 cannot hold.
std::optional<std::string> fromScreen(const QString& text);
// The same, for text about to be stored: throws ConversionError rather than store something
// else. The controls refuse such characters as they are typed or pasted, so this is a last
// guard only.
std::string fromScreenForStoring(const QString& text);
// Whether a typed character has a Windows-1252 byte.
bool representable(QChar c);

// Windows-1252 bytes compared without regard to case: `prefix` (already folded with
// foldCase) against the start of `value`.
std::string foldCase(std::string_view windows1252);
bool startsWithFolded(std::string_view value, std::string_view foldedPrefix);

}  // namespace catalogue
