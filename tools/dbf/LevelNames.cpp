/*
 * Turns the version byte and the code page marks of a parsed header into display text. Both public
 * functions work on the layout alone, and a value they can't place yields a word for unknown
 * instead of an error.
 */
#include "tools/dbf/LevelNames.h"

#include <cstdio>

#include "platform/dbase/CodePage.h"

namespace dbftool {
namespace {

// The mask keeps the result to two digits, so the text and its null take 5 of the 8 bytes.
std::string hexByte(unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", value & 0xFF);
    return buffer;
}

}  // namespace

std::string levelName(const DbfHeader& header) {
    const dbase::DbfLayout& h = header.layout;
    switch (h.version) {
        case 0x02:
        case 0xFB:
            return "FoxBASE";
        case 0x03:
            // Version 0x03 is shared by several levels, so a nonzero driverId is what tells the
            // later ones apart.
            return h.driverId == 0 ? "dBASE III+" : "dBASE IV/5";
        case 0x83:
            return "dBASE III+ com memo";
        case 0x8B:
        case 0x7B:
            return "dBASE IV/5 com memo";
        case 0x43:
        case 0x63:
        case 0xCB:
            return "dBASE IV SQL";
        case 0x04:
            return "dBASE 7";
        case 0x8C:
            return "dBASE 7 com memo";
        case 0x30:
        case 0x31:
        case 0x32:
            return "Visual FoxPro";
        case 0xF5:
            return "FoxPro 2 com memo";
        default:
            return "desconhecido";
    }
}

std::string codePageName(const DbfHeader& header) {
    const dbase::DbfLayout& h = header.layout;
    // A level 7 table without a driver name falls through to the driverId below.
    if (h.level == dbase::Level::Dbase7 && !h.driverName.empty()) {
        const auto page = dbase::CodePage::fromDriverName(h.driverName);
        return (page ? std::to_string(*page) : std::string("desconhecida")) + " (driver " +
               h.driverName + ")";
    }
    if (h.driverId == 0) return "nenhuma declarada (lida como 1252)";
    const auto page = dbase::CodePage::fromDriverId(h.driverId);
    return (page ? std::to_string(*page) : std::string("desconhecida")) + " (LDID " +
           hexByte(h.driverId) + ")";
}

}  // namespace dbftool
