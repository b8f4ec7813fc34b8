#include "platform/dbase/PtBrCollator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <vector>

#include "platform/dbase/DbfError.h"
#include "platform/text/Windows1252.h"

namespace dbase {
namespace {

// Every Windows-1252 byte is one UTF-16 unit (the page lies within the basic plane).
void toUtf16(std::string_view windows1252, std::u16string& out) {
    out.resize(windows1252.size());
    for (std::size_t i = 0; i < windows1252.size(); ++i)
        out[i] = static_cast<char16_t>(
            text::windows1252CodePoint(static_cast<unsigned char>(windows1252[i])));
}

}  // namespace

const PtBrCollator& PtBrCollator::instance() {
    static const PtBrCollator collator;
    return collator;
}

PtBrCollator::PtBrCollator() {
    UErrorCode status = U_ZERO_ERROR;
    m_collator.reset(icu::Collator::createInstance(icu::Locale("pt", "BR"), status));
    if (U_FAILURE(status) || !m_collator)
        throw DbfError(std::string("Não foi possível preparar a ordenação pt_BR: ") +
                       u_errorName(status));
}

PtBrCollator::~PtBrCollator() = default;

std::string PtBrCollator::sortKey(std::string_view windows1252) const {
    // Buffers kept between calls: sorting computes thousands of keys in a row.
    thread_local std::u16string units;
    thread_local std::vector<uint8_t> key(256);
    toUtf16(windows1252, units);
    const auto length = static_cast<int32_t>(units.size());
    int32_t needed =
        m_collator->getSortKey(units.data(), length, key.data(), static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(needed);
        needed = m_collator->getSortKey(units.data(), length, key.data(), needed);
    }
    // Without the terminating zero byte, the only zero in a key.
    return std::string(reinterpret_cast<const char*>(key.data()), needed > 0 ? needed - 1 : 0);
}

}  // namespace dbase
