#include "platform/dbase/PtBrCollator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <unicode/uversion.h>

#include <array>
#include <vector>

#include "platform/dbase/DbfError.h"

namespace dbase {
namespace {

// The UTF-16 unit of each Windows-1252 byte (the page lies within the basic plane), from ICU's
// own converter. Bytes the page leaves undefined map to the C1 control of the same value.
std::array<char16_t, 256> windows1252Units() {
    std::array<char16_t, 256> units{};
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-1252", &status);
    for (int byte = 0; byte < 256; ++byte) {
        units[byte] = static_cast<char16_t>(byte);
        if (U_FAILURE(status)) continue;
        const char in = static_cast<char>(byte);
        UChar out[2];
        UErrorCode s = U_ZERO_ERROR;
        if (ucnv_toUChars(converter, out, 2, &in, 1, &s) == 1 && U_SUCCESS(s) && out[0] != 0xFFFD &&
            out[0] != 0x1A)
            units[byte] = out[0];
    }
    if (converter) ucnv_close(converter);
    return units;
}

}  // namespace

const PtBrCollator& PtBrCollator::instance() {
    static const PtBrCollator collator;
    return collator;
}

PtBrCollator::PtBrCollator() : m_units(windows1252Units()) {
    UErrorCode status = U_ZERO_ERROR;
    m_collator.reset(icu::Collator::createInstance(icu::Locale("pt", "BR"), status));
    if (U_FAILURE(status) || !m_collator)
        throw DbfError(std::string("Não foi possível preparar a ordenação pt_BR: ") +
                       u_errorName(status));
}

PtBrCollator::~PtBrCollator() = default;

std::string PtBrCollator::libraryVersion() {
    UVersionInfo version;
    u_getVersion(version);
    char text[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(version, text);
    return text;
}

std::string PtBrCollator::sortKey(std::string_view windows1252) const {
    std::string key;
    appendSortKey(windows1252, key);
    return key;
}

void PtBrCollator::appendSortKey(std::string_view windows1252, std::string& keys) const {
    // Buffers kept between calls: sorting computes thousands of keys in a row.
    thread_local std::u16string units;
    thread_local std::vector<uint8_t> key(256);
    units.resize(windows1252.size());
    for (std::size_t i = 0; i < windows1252.size(); ++i)
        units[i] = m_units[static_cast<unsigned char>(windows1252[i])];
    const auto length = static_cast<int32_t>(units.size());
    int32_t needed =
        m_collator->getSortKey(units.data(), length, key.data(), static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(needed);
        needed = m_collator->getSortKey(units.data(), length, key.data(), needed);
    }
    // Without the terminating zero byte, the only zero in a key.
    keys.append(reinterpret_cast<const char*>(key.data()), needed > 0 ? needed - 1 : 0);
}

}  // namespace dbase
