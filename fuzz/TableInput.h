#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

// How fuzz_table_read and fuzz_table_write read an input: the table's bytes, then, after the
// first kMemoSeparator, the memo file's bytes (no separator: no memo file). The memo bytes are
// stored under both memo names, t.DBT and t.FPT, so the table's level picks its own. The seed
// maker writes its seeds the same way.
namespace fuzz {

inline constexpr std::string_view kMemoSeparator = "\n==MEMO==\n";

struct TableInput {
    std::string_view table;
    std::string_view memo;
    bool hasMemo = false;
};

inline TableInput splitInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto at = bytes.find(kMemoSeparator);
    if (at == std::string_view::npos) return {bytes, {}, false};
    return {bytes.substr(0, at), bytes.substr(at + kMemoSeparator.size()), true};
}

// A folder of this process's own (in /dev/shm when there is one: no disk writes), removed at
// exit, holding the table of the current input.
class ScratchTable {
public:
    ScratchTable() {
        const std::string base = std::filesystem::is_directory("/dev/shm")
                                     ? "/dev/shm"
                                     : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/filmoteca-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        m_folder = pattern;
    }
    ~ScratchTable() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    const std::string& folder() const { return m_folder; }
    std::string table() const { return m_folder + "/t.dbf"; }

    // Writes the input's files, replacing the last input's.
    void store(const TableInput& input) const {
        write(table(), input.table);
        for (const char* name : {"/t.DBT", "/t.FPT"}) {
            if (input.hasMemo)
                write(m_folder + name, input.memo);
            else
                ::unlink((m_folder + name).c_str());
        }
    }

    static void write(const std::string& path, std::string_view bytes) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        ::close(fd);
    }

private:
    std::string m_folder;
};

}  // namespace fuzz
