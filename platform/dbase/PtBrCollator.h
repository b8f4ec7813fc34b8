#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace dbase {

// Brazilian Portuguese collation of Windows-1252 texts, as "order by" needs it: accented letters
// sort next to their plain letters and case only breaks ties ("Alberto" < "Álvaro" < "Ana").
//
// Sorting compares sort keys: byte strings whose plain byte order (std::string's <) is the
// collation order, computed once per value instead of once per comparison.
class PtBrCollator {
public:
    // The process's one collator, made on first use. Throws DbfError if ICU has no collation.
    static const PtBrCollator& instance();

    ~PtBrCollator();

    std::string sortKey(std::string_view windows1252) const;
    // The same key, appended to `keys` (one buffer for the keys of a whole sort).
    void appendSortKey(std::string_view windows1252, std::string& keys) const;
    // The collation library's version ("72.1.0.3"), without making the collator: the order of
    // any two texts stays the same while it does.
    static std::string libraryVersion();

private:
    PtBrCollator();

    std::array<char16_t, 256> m_units;  // UTF-16 of each Windows-1252 byte
    std::unique_ptr<icu::Collator> m_collator;
};

}  // namespace dbase
