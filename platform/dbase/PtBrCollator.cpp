#include "platform/dbase/PtBrCollator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <vector>

#include "platform/dbase/DbfError.h"
#include "platform/text/Windows1252.h"

namespace dbase {
namespace {

// Every Windows-1252 byte is one UTF-16 unit (the page lies within the basic plane).
std::u16string toUtf16(std::string_view windows1252) {
    std::u16string out(windows1252.size(), u'\0');
    for (std::size_t i = 0; i < windows1252.size(); ++i)
        out[i] = static_cast<char16_t>(
            text::windows1252CodePoint(static_cast<unsigned char>(windows1252[i])));
    return out;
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
    const std::u16string s = toUtf16(windows1252);
    const auto* units = reinterpret_cast<const UChar*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    std::string key(64 + 4 * s.size(), '\0');
    int32_t needed = m_collator->getSortKey(units, length, reinterpret_cast<uint8_t*>(key.data()),
                                            static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(needed);
        needed =
            m_collator->getSortKey(units, length, reinterpret_cast<uint8_t*>(key.data()), needed);
    }
    key.resize(needed > 0 ? needed - 1 : 0);  // without the terminating zero byte
    return key;
}

}  // namespace dbase
