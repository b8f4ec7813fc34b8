#include "tools/dbf/LevelNames.h"

#include <cstdio>

namespace dbftool {
namespace {

std::string hexByte(unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", value & 0xFF);
    return buffer;
}

// The code page a language driver id stands for; 0 when we don't know the id.
int codePageOfDriver(unsigned id) {
    switch (id) {
        case 0x01:
        case 0x1B:
            return 437;
        case 0x02:
        case 0x25:
        case 0x37:
            return 850;
        case 0x24:
            return 860;
        case 0x03:
        case 0x57:
        case 0x58:
        case 0x59:
            return 1252;
        case 0x1F:
        case 0x22:
        case 0x23:
        case 0x64:
            return 852;
        case 0x26:
        case 0x65:
            return 866;
        case 0xC8:
            return 1250;
        case 0xC9:
            return 1251;
        case 0xCA:
            return 1254;
        case 0xCB:
            return 1253;
        case 0xCC:
            return 1257;
        default:
            return 0;
    }
}

// Level-7 driver names are "DB" + the code page digits or "WIN" + a locale: DB850PT0, DBWINUS0.
int codePageOfDriverName(const std::string& name) {
    if (name.rfind("DBWIN", 0) == 0) return 1252;
    if (name.size() >= 5 && name.rfind("DB", 0) == 0) {
        int page = 0;
        for (size_t i = 2; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
            page = page * 10 + (name[i] - '0');
        return page;
    }
    return 0;
}

}  // namespace

std::string levelName(const DbfHeader& h) {
    switch (h.version) {
        case 0x02:
        case 0xFB:
            return "FoxBASE";
        case 0x03:
            return h.languageDriver == 0 ? "dBASE III+" : "dBASE IV/5";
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

std::string codePageName(const DbfHeader& h) {
    if (h.isLevel7() && !h.driverName.empty()) {
        const int page = codePageOfDriverName(h.driverName);
        return (page ? std::to_string(page) : std::string("desconhecida")) + " (driver " +
               h.driverName + ")";
    }
    if (h.languageDriver == 0) return "nenhuma declarada (lida como 1252)";
    const int page = codePageOfDriver(h.languageDriver);
    return (page ? std::to_string(page) : std::string("desconhecida")) + " (LDID " +
           hexByte(h.languageDriver) + ")";
}

}  // namespace dbftool
