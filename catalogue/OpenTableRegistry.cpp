/*
 * Keeps a process-wide multiset with one entry per add, so a file added twice still counts as open
 * after one removal.
 */
#include "catalogue/OpenTableRegistry.h"

#include <filesystem>
#include <set>

namespace catalogue {

namespace {

std::multiset<std::string>& openKeys() {
    static std::multiset<std::string> keys;
    return keys;
}

}  // namespace

std::string OpenTableRegistry::keyFor(const std::string& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    // The canonical form gives different spellings of one path the same key; the absolute path
    // stands in when it cannot be found.
    if (error) full = std::filesystem::absolute(path, error);
    std::string key = full.string();
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return key;
}

void OpenTableRegistry::add(const std::string& key) { openKeys().insert(key); }

void OpenTableRegistry::remove(const std::string& key) {
    // Erasing through the iterator drops one entry; erasing by key would drop its duplicates too.
    auto found = openKeys().find(key);
    if (found != openKeys().end()) openKeys().erase(found);
}

bool OpenTableRegistry::isOpen(const std::string& key) { return openKeys().count(key) > 0; }

}  // namespace catalogue
