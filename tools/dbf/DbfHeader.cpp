#include "tools/dbf/DbfHeader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

#include "platform/files/FileLookup.h"
#include "tools/dbf/FileFault.h"

namespace dbftool {
namespace {

constexpr int kHeaderSize = 32;
constexpr int kLevel7FieldStart = 68;
constexpr int kLevel7DescriptorSize = 48;
constexpr int kDescriptorSize = 32;
constexpr char kKnownTypes[] = "CNFDLMI+O@BTYG0PVWQ";

unsigned u16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

std::uint32_t u32(const std::string& b, size_t at) {
    return u16(b, at) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}

std::string nameOf(std::string_view raw) {
    const auto end = raw.find('\0');
    return std::string(raw.substr(0, end));
}

std::string readHead(const std::string& path, std::uint64_t& fileSize) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw fileFault(path, "não foi possível abrir (" + std::string(std::strerror(errno)) + ")");
    fileSize = static_cast<std::uint64_t>(in.tellg());
    // The header length is a 16-bit field, so 64 KiB always holds the whole header.
    std::string head(std::min<std::uint64_t>(fileSize, 65536), '\0');
    in.seekg(0);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (!in) throw fileFault(path, "erro de leitura");
    return head;
}

// FoxPro and Clipper keep a high length byte of a C field in its decimals byte.
int sumOfLengths(const std::vector<RawField>& fields, bool wideCharacterFields) {
    int sum = 1;
    for (const auto& f : fields)
        sum += f.length + (wideCharacterFields && f.type == 'C' ? f.decimals * 256 : 0);
    return sum;
}

void parseFields(DbfHeader& h, const std::string& head) {
    const int start = h.isLevel7() ? kLevel7FieldStart : kHeaderSize;
    const int step = h.isLevel7() ? kLevel7DescriptorSize : kDescriptorSize;
    const int nameLength = h.isLevel7() ? 32 : 11;
    const int typeAt = h.isLevel7() ? 32 : 11;
    const int lengthAt = h.isLevel7() ? 33 : 16;
    size_t at = start;
    for (;;) {
        // The end mark must come before a descriptor would run past the header's end.
        if (at >= h.headerLength || at >= head.size() ||
            (head[at] != '\x0D' && at + step > h.headerLength))
            throw fileFault(h.path,
                            "descritores de campo sem a marca de fim (0x0D) dentro do cabeçalho");
        if (head[at] == '\x0D') break;
        RawField f;
        f.name = nameOf(std::string_view(head).substr(at, nameLength));
        f.type = head[at + typeAt];
        f.length = static_cast<unsigned char>(head[at + lengthAt]);
        f.decimals = static_cast<unsigned char>(head[at + lengthAt + 1]);
        if (std::strchr(kKnownTypes, f.type) == nullptr || f.type == '\0')
            throw fileFault(h.path, "campo " + f.name + " de tipo desconhecido (byte " +
                                        std::to_string(static_cast<unsigned char>(f.type)) + ")");
        if (f.length == 0 && !(f.type == 'C' && f.decimals > 0))
            throw fileFault(h.path, "campo " + f.name + " de comprimento zero");
        h.fields.push_back(f);
        at += step;
    }
    if (h.fields.empty()) throw fileFault(h.path, "nenhum campo definido no cabeçalho");
}

void fixLayout(DbfHeader& h) {
    bool wide = false;
    if (sumOfLengths(h.fields, false) != h.recordLength) {
        wide = sumOfLengths(h.fields, true) == h.recordLength;
        if (!wide)
            throw fileFault(h.path, "o comprimento de registro do cabeçalho (" +
                                        std::to_string(h.recordLength) +
                                        ") não confere com a soma dos campos (" +
                                        std::to_string(sumOfLengths(h.fields, false)) + ")");
    }
    int offset = 1;
    for (auto& f : h.fields) {
        if (wide && f.type == 'C') {
            f.length += f.decimals * 256;
            f.decimals = 0;
        }
        f.offset = offset;
        offset += f.length;
    }
}

}  // namespace

DbfHeader DbfHeader::read(const std::string& name) {
    const std::string path = files::findFile(name, files::Wanted::RegularFile).value_or(name);
    DbfHeader h;
    h.path = path;
    const std::string head = readHead(path, h.fileSize);
    if (head.size() < kHeaderSize)
        throw fileFault(path, "curto demais para um cabeçalho dBASE (" +
                                  std::to_string(head.size()) + " bytes)");
    h.version = static_cast<unsigned char>(head[0]);
    if (h.version == 0x02)  // dBASE II's header has another layout altogether
        throw fileFault(path, "formato dBASE II/FoxBase (versão 0x02) não suportado");
    h.updateYear = 1900 + static_cast<unsigned char>(head[1]);
    h.updateMonth = static_cast<unsigned char>(head[2]);
    h.updateDay = static_cast<unsigned char>(head[3]);
    h.recordCount = u32(head, 4);
    h.headerLength = static_cast<std::uint16_t>(u16(head, 8));
    h.recordLength = static_cast<std::uint16_t>(u16(head, 10));
    h.languageDriver = static_cast<unsigned char>(head[29]);
    if (h.isLevel7() && head.size() >= kLevel7FieldStart)
        h.driverName = nameOf(std::string_view(head).substr(32, 32));
    if (h.headerLength > h.fileSize)
        throw fileFault(path, "o comprimento do cabeçalho (" + std::to_string(h.headerLength) +
                                  ") passa do fim do arquivo (" + std::to_string(h.fileSize) +
                                  " bytes)");
    parseFields(h, head);
    fixLayout(h);
    return h;
}

bool DbfHeader::isLevel7() const { return version == 0x04 || version == 0x8C; }

bool DbfHeader::isVisualFoxPro() const { return version >= 0x30 && version <= 0x32; }

bool DbfHeader::pointsIntoMemo(const RawField& f) const {
    switch (f.type) {
        case 'M':
        case 'G':
        case 'P':
        case 'W':
            return true;
        case 'B':
            return !isVisualFoxPro();  // there B is a double held in the record
        default:
            return false;
    }
}

MemoKind DbfHeader::memoKind() const {
    bool any = false;
    for (const auto& f : fields) any = any || pointsIntoMemo(f);
    if (!any) return MemoKind::None;
    if (isVisualFoxPro() || version == 0xF5) return MemoKind::Fpt;
    if (version == 0x83) return MemoKind::Dbt3;
    return MemoKind::Dbt4;
}

std::uint32_t DbfHeader::wholeRecordsPresent() const {
    if (recordLength == 0 || fileSize <= headerLength) return 0;
    const std::uint64_t whole = (fileSize - headerLength) / recordLength;
    return whole > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(whole);
}

}  // namespace dbftool
