#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/CodePage.h"
#include "platform/dbase/DbfLayout.h"
#include "platform/dbase/StoredPad.h"

namespace dbase {

// Turns one field's stored bytes into the Record text form and back (see Record.h), for every
// type but the memo kinds, whose bytes are only a block number (memoBlock / encodeMemoBlock).
class FieldCodec {
public:
    FieldCodec(const DbfLayout& layout, const std::string& fileName);

    // `raw` is exactly the field's bytes.
    std::string decode(int field, std::string_view raw) const;
    // The same text, as a view into `raw` where no conversion is needed (text fields of a
    // Windows-1252 table), else into `scratch`. Valid while both live unchanged. The text in
    // place is trimmed here, inline: walks over every record go through it.
    std::string_view decodeView(int field, std::string_view raw, std::string& scratch) const {
        if (m_textInPlace[static_cast<std::size_t>(field)]) return trimStoredPad(raw);
        return decodeViewConverting(field, raw, scratch);
    }

    // Writes `text` into `raw` (the field's bytes in a record buffer). Throws DbfError naming
    // the file and field when the value has no place there: a character the code page lacks,
    // a number too wide or not a number, a bad date, a type the engine only reads.
    void encode(int field, std::string_view text, char* raw) const;

    // A memo field's block number, 0 when it has none (or its bytes are no number at all).
    std::uint32_t memoBlock(std::string_view raw) const { return storedMemoBlock(raw).value_or(0); }
    // The same, telling apart bytes that are no number at all (nullopt), which a reader takes
    // for no memo and filmoteca-dbf's check reports. A number too large for a block reads as
    // 0xFFFFFFFF, past the end of any memo file.
    std::optional<std::uint32_t> storedMemoBlock(std::string_view raw) const;
    void encodeMemoBlock(int field, std::uint32_t block, char* raw) const;

    const CodePage& page() const { return m_page; }

    // Fresh bytes for a new record: blanks, zeros for binary types.
    void blank(int field, char* raw) const;

private:
    std::string_view decodeViewConverting(int field, std::string_view raw,
                                          std::string& scratch) const;
    [[noreturn]] void fieldFault(int field, const std::string& what) const;
    void encodeNumber(int field, std::string_view text, char* raw) const;

    const DbfLayout& m_layout;
    const CodePage& m_page;
    std::string m_fileName;
    std::vector<char> m_textInPlace;  // per field: a text whose stored bytes are its form
};

// The decimal text of `text` rounded to `decimals` places ("-1.50" for "-1.5" and 2), or an
// empty string when `text` is not a number. Accepts a comma as the decimal sign.
std::string formatDecimal(std::string_view text, int decimals);

}  // namespace dbase
