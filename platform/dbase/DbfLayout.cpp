/*
 * Turns the header of a table file into a checked description of its records. The version byte in
 * the first 32 bytes picks a level, and the level sets where the field descriptors start and how
 * big they are. The whole header is then read and walked one descriptor at a time, adding up field
 * widths that must match the record length the header declares. Memo fields and the memo file kind
 * are settled last, since they depend on the level and the finished field list. The record counts
 * derived from a file size rely on those checks having passed.
 */
#include "platform/dbase/DbfLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/dbase/ByteOrder.h"
#include "platform/dbase/CodePage.h"
#include "platform/dbase/DbfMessages.h"
#include "platform/dbase/File.h"

namespace dbase {

namespace {

using byteOrder::le16;
using byteOrder::le32;

std::string hexByte(unsigned v) {
    const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[(v >> 4) & 15] + digits[v & 15];
}

// Leaves `level` untouched when it returns false, so the caller must stop there, as parse() does.
bool levelOf(std::uint8_t version, Level& level) {
    switch (version) {
        case 0x03:
        case 0x83:
            level = Level::Dbase3;
            return true;
        case 0x8B:
        case 0xCB:
        case 0x7B:
        case 0x43:
        case 0x63:
        case 0xE5:
            level = Level::Dbase4;
            return true;
        case 0x04:
        case 0x8C:
            level = Level::Dbase7;
            return true;
        case 0xF5:
        case 0xFB:
            level = Level::FoxPro;
            return true;
        case 0x30:
        case 0x31:
        case 0x32:
            level = Level::VisualFoxPro;
            return true;
        default:
            return false;
    }
}

// B is the one type whose meaning depends on the level: a memo pointer in most, but a plain 8-byte
// value in Visual FoxPro, which checkWidth() also expects.
bool isMemoType(char type, const DbfLayout& layout) {
    if (type == 'M' || type == 'G' || type == 'P') return true;
    return type == 'B' && layout.level != Level::VisualFoxPro;
}

// The width a type allows (0: any from 1 to 254, or more for text in FoxPro).
std::string checkWidth(const FieldInfo& f, const DbfLayout& layout) {
    const int n = f.length;
    // An empty string means the width is accepted; the message is built only for a refused one.
    auto bad = [&] {
        return "campo " + f.name + ": tamanho " + std::to_string(n) + " inválido para o tipo " +
               f.type;
    };
    switch (f.type) {
        case 'C':
        case 'V':
        case 'Q':
        case '0':
            return n >= 1 ? "" : bad();
        case 'N':
        case 'F':
            // The decimals must leave room for at least one other character: width 5 with 2
            // decimals passes, width 2 with 2 is refused.
            return n >= 1 && n <= 254 && f.decimals < n ? "" : bad();
        case 'D':
            return n == 8 ? "" : bad();
        case 'L':
            return n == 1 ? "" : bad();
        case 'I':
        case '+':
            return n == 4 ? "" : bad();
        case 'O':
        case '@':
        case 'T':
        case 'Y':
            return n == 8 ? "" : bad();
        case 'B':
            if (layout.level == Level::VisualFoxPro) return n == 8 ? "" : bad();
            return n == 10 ? "" : bad();
        case 'M':
        case 'G':
        case 'P':
        case 'W':
            return (n == 10 || (n == 4 && layout.level == Level::VisualFoxPro)) ? "" : bad();
        default:
            return "campo " + f.name + ": tipo de campo desconhecido (" +
                   (f.type >= 32 && f.type < 127 ? std::string(1, f.type)
                                                 : hexByte(static_cast<unsigned char>(f.type))) +
                   ")";
    }
}

}  // namespace

bool DbfLayout::hasMemoFields() const {
    for (char memo : memoFields) {
        if (memo) return true;
    }
    return false;
}

std::uint32_t DbfLayout::wholeRecords(std::uint64_t fileSize) const {
    // Without this guard the unsigned subtraction below would wrap round to a huge count for a
    // file no longer than its header.
    if (fileSize <= headerLength) return 0;
    // The division drops a partial record or end mark: header 65, record 11 and file size 88 give
    // 23 / 11 = 2. It cannot divide by zero, because parse() accepts only a record length equal to
    // the flag byte plus its fields.
    const std::uint64_t whole = (fileSize - headerLength) / recordLength;
    return whole < UINT32_MAX ? static_cast<std::uint32_t>(whole) : UINT32_MAX;
}

std::uint32_t DbfLayout::recordsPresent(std::uint64_t fileSize) const {
    // With 2 whole records in the file, a header count of 5 gives 2 and a header count of 1 gives
    // 1.
    return std::min(wholeRecords(fileSize), headerCount);
}

DbfLayout DbfLayout::parse(File& file) {
    const std::string& name = file.name();
    const std::uint64_t fileSize = file.size();
    unsigned char head[32];
    if (file.readAt(0, head, sizeof head) < sizeof head) {
        throw fileError(name, "arquivo truncado: o cabeçalho está incompleto");
    }
    DbfLayout layout;
    layout.version = head[0];
    // Tested before levelOf(), which would report this version as merely unknown.
    if (layout.version == 0x02) {
        throw fileError(name, "formato dBASE II/FoxBase (versão 0x02) não suportado");
    }
    if (!levelOf(layout.version, layout.level)) {
        throw fileError(name, "versão de tabela desconhecida (" + hexByte(layout.version) + ")");
    }
    layout.lastUpdate = Date{1900 + head[1], head[2], head[3]};
    layout.headerCount = le32(head + 4);
    layout.headerLength = le16(head + 8);
    layout.recordLength = le16(head + 10);
    layout.driverId = head[29];

    const bool level7 = layout.level == Level::Dbase7;
    const std::uint32_t firstDescriptor = level7 ? 68 : 32;
    const std::uint32_t descriptorSize = level7 ? 48 : 32;
    // The smallest header accepted has room for the terminator right after the fixed part: 33
    // bytes, or 69 at level 7.
    if (layout.headerLength < firstDescriptor + 1) {
        throw fileError(
            name, "tamanho de cabeçalho inválido (" + std::to_string(layout.headerLength) + ")");
    }
    if (layout.headerLength > fileSize) {
        throw fileError(name, "arquivo truncado: o cabeçalho declara " +
                                  std::to_string(layout.headerLength) + " bytes e o arquivo tem " +
                                  std::to_string(fileSize));
    }
    // Read again from offset 0, so that positions in `bytes` are also file offsets. The length is
    // a 16-bit value, which bounds this buffer to 65535 bytes.
    std::string header(layout.headerLength, '\0');
    if (file.readAt(0, header.data(), header.size()) < header.size()) {
        throw fileError(name, "arquivo truncado: o cabeçalho está incompleto");
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());

    std::optional<int> page = CodePage::fromDriverId(layout.driverId);
    if (level7) {
        layout.driverName.assign(header.data() + 32, strnlen(header.data() + 32, 32));
        // A recognised driver name wins over the driver id; an unrecognised one leaves the id's
        // page in place.
        if (auto named = CodePage::fromDriverName(layout.driverName)) page = named;
    }
    layout.codePage = page.value_or(1252);

    // Descriptors run up to the 0x0D terminator, which must lie inside the header.
    std::uint32_t at = firstDescriptor;
    // Starts at 1 because byte 0 of a record is the deletion flag. Fields 8 and 10 wide get
    // offsets 1 and 9, and the total becomes 19.
    std::uint32_t recordUsed = 1;
    bool terminated = false;
    while (at < layout.headerLength) {
        if (bytes[at] == 0x0D) {
            terminated = true;
            break;
        }
        // A descriptor cut off by the header's end is never read; the loop ends with `terminated`
        // still false and the table is refused below.
        if (at + descriptorSize > layout.headerLength) break;
        const unsigned char* d = bytes + at;
        FieldInfo f;
        const std::size_t nameMax = level7 ? 32 : 11;
        // A name may fill its whole slot with no NUL after it, so the search stops at `nameMax`.
        f.name.assign(reinterpret_cast<const char*>(d),
                      strnlen(reinterpret_cast<const char*>(d), nameMax));
        while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
        f.type = static_cast<char>(level7 ? d[32] : d[11]);
        f.length = level7 ? d[33] : d[16];
        f.decimals = level7 ? d[34] : d[17];
        // A length byte of 44 with 1 in the decimals byte gives 44 + 256 = 300. This has to come
        // before checkWidth(), which must see the full width.
        if (f.type == 'C' && !level7 && f.decimals != 0) {
            // Clipper and FoxPro keep the high byte of a long text field's width here.
            f.length += f.decimals * 256;
            f.decimals = 0;
        }
        if (const std::string fault = checkWidth(f, layout); !fault.empty())
            throw fileError(name, fault);
        layout.offsets.push_back(recordUsed);
        recordUsed += static_cast<std::uint32_t>(f.length);
        layout.fields.push_back(std::move(f));
        at += descriptorSize;
    }
    if (!terminated)
        throw fileError(name, "descritores de campos sem terminador dentro do cabeçalho");
    if (layout.fields.empty()) throw fileError(name, "a tabela não tem campos");
    // `at` is still on the terminator here: with one field it is 64, so the header needs at least
    // 64 + 1 + 263 = 328 bytes.
    if (layout.level == Level::VisualFoxPro && at + 1 + 263 > layout.headerLength) {
        // Visual FoxPro keeps a 263-byte database backlink after the terminator.
        throw fileError(name, "cabeçalho curto demais para uma tabela Visual FoxPro");
    }
    // Equality here guarantees that each offset plus its field's width stays inside the record.
    if (recordUsed != layout.recordLength) {
        throw fileError(name, "tamanho de registro (" + std::to_string(layout.recordLength) +
                                  ") não confere com os campos (" + std::to_string(recordUsed) +
                                  ")");
    }
    for (const FieldInfo& f : layout.fields)
        layout.memoFields.push_back(isMemoType(f.type, layout) ? 1 : 0);
    if (layout.hasMemoFields()) {
        if (layout.level == Level::FoxPro || layout.level == Level::VisualFoxPro) {
            layout.memoKind = MemoKind::Fpt;
        } else if (layout.version == 0x83 ||
                   (layout.level == Level::Dbase3 && layout.driverId == 0)) {
            // A dBASE III level table with memo fields and a nonzero driver id falls through to
            // Dbt4 instead, unless its version is 0x83.
            layout.memoKind = MemoKind::Dbt3;
        } else {
            layout.memoKind = MemoKind::Dbt4;
        }
    }
    return layout;
}

}  // namespace dbase
