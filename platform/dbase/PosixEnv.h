#pragma once

#include "platform/dbase/Env.h"

namespace dbase {

// The Env over the real system: PosixFile, stat, realpath, readdir, CLOCK_MONOTONIC_COARSE
// and the local time zone. Tests derive from it to change one call and keep the rest.
class PosixEnv : public Env {
public:
    std::unique_ptr<File> open(const std::string& path) const override;
    std::optional<FileStamp> stat(const std::string& path) const override;
    std::optional<std::string> canonicalPath(const std::string& path) const override;
    std::optional<EntryType> typeOf(const std::string& path, Links links) const override;
    std::vector<std::string> list(const std::string& folder) const override;
    std::int64_t monotonicNs() const override;
    Date today() const override;
};

}  // namespace dbase
