#include "DbaseTestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text/Windows1252.h"

namespace dbtest {



std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void copyFile(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(
        to, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::add);
}

bool havePythonPeers() {
    static const bool present =
        std::system("/usr/bin/python3 -c 'import dbf, dbfread' >/dev/null 2>&1") == 0;
    return present;
}

std::string runPython(const std::string& script, const std::vector<std::string>& args) {
    TempDir dir;
    const std::string scriptPath = dir.file("peer.py");
    writeAll(scriptPath, script);
    std::string command = "/usr/bin/python3 '" + scriptPath + "'";
    for (const auto& arg : args) command += " '" + arg + "'";
    command += " 2>" + dir.file("stderr");
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run python";
        return {};
    }
    std::string output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "python failed:\n" << readAll(dir.file("stderr"));
        return {};
    }
    return output;
}

std::string toUtf8(const std::string& windows1252) { return text::windows1252ToUtf8(windows1252); }

int DbfImage::recordLength() const {
    int length = 1;
    for (const auto& f : fields) length += f.length;
    return length;
}

namespace {
void putLe(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

std::string DbfImage::bytes() const {
    const bool level7 = version == 0x04 || version == 0x8C;
    const std::size_t descriptor = level7 ? 48 : 32;
    const std::size_t first = level7 ? 68 : 32;
    const std::size_t headerLength = first + descriptor * fields.size() + 1;
    std::string out(headerLength, '\0');
    out[0] = static_cast<char>(version);
    out[1] = 124;
    out[2] = 1;
    out[3] = 15;
    putLe(out, 4, static_cast<std::uint32_t>(records.size()), 4);
    putLe(out, 8, static_cast<std::uint32_t>(headerLength), 2);
    putLe(out, 10, static_cast<std::uint32_t>(recordLength()), 2);
    out[29] = static_cast<char>(driverId);
    if (level7) out.replace(32, driverName.size(), driverName);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t at = first + i * descriptor;
        out.replace(at, fields[i].name.size(), fields[i].name);
        out[at + (level7 ? 32 : 11)] = fields[i].type;
        out[at + (level7 ? 33 : 16)] = static_cast<char>(fields[i].length);
        out[at + (level7 ? 34 : 17)] = static_cast<char>(fields[i].decimals);
    }
    out[headerLength - 1] = '\x0D';
    for (std::size_t r = 0; r < records.size(); ++r) {
        out += (r < deleted.size() && deleted[r]) ? '*' : ' ';
        out += records[r];
    }
    out += '\x1A';
    return out;
}

std::string recordBytes(const std::vector<FieldSpec>& fields,
                        const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string v = i < values.size() ? values[i] : "";
        v.resize(std::min<std::size_t>(v.size(), static_cast<std::size_t>(fields[i].length)));
        const std::string pad(static_cast<std::size_t>(fields[i].length) - v.size(), ' ');
        const bool right = fields[i].type == 'N' || fields[i].type == 'F' || fields[i].type == 'M';
        out += right ? pad + v : v + pad;
    }
    return out;
}

std::string dbt4Image(const std::vector<std::string>& memos, std::uint32_t blockSize,
                      std::vector<std::uint32_t>* blocks) {
    std::string out(blockSize, '\0');
    out.replace(8, 5, "TABLE");
    putLe(out, 20, blockSize, 2);
    std::uint32_t block = 1;
    for (const auto& memo : memos) {
        if (blocks) blocks->push_back(block);
        std::string data("\xFF\xFF\x08\x00", 4);
        data.resize(8);
        putLe(data, 4, static_cast<std::uint32_t>(memo.size() + 8), 4);
        data += memo;
        const std::uint32_t used =
            static_cast<std::uint32_t>((data.size() + blockSize - 1) / blockSize);
        data.resize(used * blockSize, '\0');
        out += data;
        block += used;
    }
    putLe(out, 0, block, 4);
    return out;
}

}  // namespace dbtest
