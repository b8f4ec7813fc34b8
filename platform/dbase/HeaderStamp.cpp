#include "platform/dbase/HeaderStamp.h"

#include <ctime>

namespace dbase {

void stampHeader(File& file, std::optional<std::uint32_t> count) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    unsigned char bytes[7] = {static_cast<unsigned char>(local.tm_year % 256),
                              static_cast<unsigned char>(local.tm_mon + 1),
                              static_cast<unsigned char>(local.tm_mday)};
    if (count) {
        for (int i = 0; i < 4; ++i) bytes[3 + i] = static_cast<unsigned char>(*count >> (8 * i));
    }
    file.writeAt(1, bytes, count ? 7 : 3);
}

}  // namespace dbase
