#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbase/Table.h"

namespace dbase {

class TableContent;

// Equalities FIELD = 'value' joined by or, answered by walking the records' stored bytes in
// place, without decoding them: what a table answers before an index pays for itself.
//
// A record matches a term exactly when FieldCodec::decodeView of its field gives the term's
// value. For a text field ('C') each term is turned once into what the stored bytes must be:
// per byte of the field either one stored byte (the one byte the code page decodes to the
// value's character), any byte (the value's character has several: the '?' that bytes with no
// Windows-1252 character decode to), or a blank or NUL (the pad after the text). The bytes
// are then compared eight at a time, masked, so most records are rejected by their first
// word; a record that passes where some byte was "any" is confirmed by decoding it. Other
// field types decode each record's field and compare (as views: no allocation per record).
//
// Memo fields are not for this scan (their bytes are a block number): the caller keeps them
// out.
class EqualityScan {
public:
    // `terms`: field index and value in the Record text form (Windows-1252).
    // REQUIRES: every field is one of content's and none is a memo field.
    EqualityScan(const TableContent& content,
                 const std::vector<std::pair<int, std::string>>& terms);

    // The live records where any term holds, in stored order, each once.
    std::vector<RecNo> run() const;

private:
    // One masked comparison of eight stored bytes: ((bytes & keep) | pad) == expect.
    struct Word {
        std::uint32_t at;  // from the field's first byte
        std::uint64_t keep;
        std::uint64_t pad;
        std::uint64_t expect;
    };
    struct Term {
        int field = 0;
        std::uint32_t offset = 0;  // of the field in the record
        std::uint32_t length = 0;
        std::string value;
        // Words m_words[firstWord, firstWord + words) compare the bytes (text fields); when
        // `exact` they alone decide, else a record they pass is decoded to make sure. The
        // first, which rejects most records, is kept here too.
        std::uint32_t firstWord = 0;
        std::uint32_t words = 0;
        bool exact = false;
        Word head{};
    };

    // Whether the eight bytes (fewer in a field of `length` < 8) at word.at of `field` pass.
    static bool passes(const Word& word, const char* field, std::uint32_t length);
    // Adds the term for `value` in text field `field`, unless no stored bytes decode to it.
    void addTextTerm(int field, const std::string& value);
    // Whether the term holds for a record whose bytes passed the term's first word.
    bool matchesPastHead(const Term& term, const char* record, std::string& scratch) const;

    const TableContent& m_content;
    std::vector<Term> m_terms;  // only terms some stored bytes can satisfy
    std::vector<Word> m_words;
    std::vector<std::uint32_t> m_prefetch;  // offsets in a record of the fields the terms read
    unsigned char m_decoded[256];           // each stored byte's Windows-1252 character
};

}  // namespace dbase
