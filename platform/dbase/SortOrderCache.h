#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbase/Env.h"
#include "platform/dbase/File.h"

namespace dbase {

// The order that "order by" gave the rows of a table, kept in a small file of a cache folder so
// that the next run over the same rows need not collate them again (30,000 names cost tens of
// milliseconds).
//
// An entry is named by the table's canonical path and the field, and is used only when all it
// was made from is the same: the file's size, modification and change times and inode, the
// number of rows, a hash of the field's values in stored order (so a file changed behind an
// unchanged stamp misses too) and the collation library's version. Anything else, or an entry
// that is damaged, short or not a permutation of the rows, is a miss and changes nothing.
// Entries are written whole to a temporary file and renamed into place; a folder that cannot be
// written leaves the cache unused.
class SortOrderCache {
public:
    struct Key {
        std::string canonicalPath;
        FileStamp stamp;
        int field = 0;
        std::uint64_t rows = 0;
        std::uint64_t valuesHash = 0;
        std::string collatorVersion;
    };

    // `folder` is made when an entry is first stored. Files go through `env`.
    SortOrderCache(std::string folder, Env& env) : m_folder(std::move(folder)), m_env(env) {}

    // The order stored for `key`: row indices, the first row of the order first.
    std::optional<std::vector<std::uint32_t>> find(const Key& key) const;
    // Best effort: a failure to write leaves no entry and throws nothing.
    void store(const Key& key, const std::vector<std::uint32_t>& order) const;

    // The hash of Key::valuesHash over a sequence of values, fed one at a time.
    class ValuesHash {
    public:
        void add(std::string_view value);
        std::uint64_t value() const { return m_hash; }

    private:
        std::uint64_t m_hash = 0x6A09E667F3BCC909ULL;
    };

private:
    std::string entryPath(const Key& key) const;

    std::string m_folder;
    Env& m_env;
};

}  // namespace dbase
