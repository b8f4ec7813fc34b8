#pragma once

#include <optional>
#include <string>
#include <vector>

namespace files {

// What a file lookup reads of a file system: the type of the entry a name leads to, and the
// names a folder holds. posixFolders() reads the real disk; the table engine's Env is one too,
// so that its tests can hand the lookup a disk of their own.
class FolderView {
public:
    enum class EntryType { Regular, Directory, Other };
    enum class Links { Follow, DoNotFollow };

    virtual ~FolderView() = default;

    // The type of what `path` names; with Links::Follow a symbolic link counts as what it
    // leads to (nullopt when it leads nowhere), otherwise as Other. nullopt when nothing is
    // there or the entry cannot be looked at.
    virtual std::optional<EntryType> typeOf(const std::string& path, Links links) const = 0;
    // The names of the entries of `folder` ("." is the working directory), without "." and
    // "..", in no particular order; empty when the folder cannot be read.
    virtual std::vector<std::string> list(const std::string& folder) const = 0;
};

// The real disk, through stat, lstat and readdir.
class PosixFolderView : public FolderView {
public:
    std::optional<EntryType> typeOf(const std::string& path, Links links) const override;
    std::vector<std::string> list(const std::string& folder) const override;
};

const FolderView& posixFolders();

}  // namespace files
