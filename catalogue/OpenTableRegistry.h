#pragma once

#include <string>

namespace catalogue {

// Which table files the table views of this process hold open, so that emptying one is refused
// while any view still reads it (its records would vanish under that view). Files are known by
// a key that ignores case, as the file lookup does. Used on the user-interface thread only.
class OpenTableRegistry {
public:
    // The key of the file at `path` (existing or not).
    static std::string keyFor(const std::string& path);
    static void add(const std::string& key);
    // Removes one entry added with `key`.
    static void remove(const std::string& key);
    static bool isOpen(const std::string& key);
};

}  // namespace catalogue
