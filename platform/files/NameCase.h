#pragma once

#include <string_view>

namespace files {

// True when two file names (UTF-8) are the same name to a file system that ignores case:
// equal code point by code point after Unicode simple case folding, so "AÇÃO.JPG" names
// "Ação.jpg" as "FILME.DBF" names "Filme.dbf". Bytes that are not valid UTF-8 must be equal
// as they are.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace files
