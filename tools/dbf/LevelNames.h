#pragma once

#include <string>

#include "tools/dbf/DbfHeader.h"

namespace dbftool {

// How `info` names a table's level and code page, from the header bytes alone.

// "dBASE IV/5 com memo", "Visual FoxPro", ... ("desconhecido" for a version byte we don't know).
std::string levelName(const DbfHeader& header);

// "1252 (Windows, LDID 0x57)", "850 (DOS, LDID 0x25)", "nenhuma (lida como 1252)", or for
// level 7 the driver name with its code page.
std::string codePageName(const DbfHeader& header);

}  // namespace dbftool
