#pragma once

#include <cstddef>
#include <string_view>

#include "platform/dbase/ConditionTree.h"

namespace dbase {

// Reads the filter grammar:
//
//   condition  := orTerm
//   orTerm     := andTerm { "or" andTerm }
//   andTerm    := factor { "and" factor }
//   factor     := FIELD "=" CONSTANT | "(" orTerm ")"
//
// Keywords in any case, and reserved; FIELD is a dBASE field name (letters, digits, '_'); CONSTANT
// is text between apostrophes, an apostrophe inside written twice. Blanks, tabs and line breaks may
// stand between any two tokens.
//
// Throws DbfError "Erro de sintaxe na condição na posição N: ..." where N counts characters
// from 1 and points at the token where the text stops making sense. Parentheses nested deeper
// than kMaxDepth are refused the same way, so no text can exhaust the stack.
class ConditionParser {
public:
    static constexpr int kMaxDepth = 1000;

    static ConditionNode parse(std::string_view text);

private:
    explicit ConditionParser(std::string_view text) : m_text(text) {}

    ConditionNode parseOr(int depth);
    ConditionNode parseAnd(int depth);
    ConditionNode parseFactor(int depth);
    ConditionNode parseComparison();
    std::string parseConstant();

    // True, and the keyword consumed, when the next token is that keyword in any case.
    bool acceptKeyword(std::string_view keyword);
    std::string_view peekWord();
    void skipBlanks();
    bool atEnd();
    [[noreturn]] void fail(std::size_t pos, std::string_view what) const;

    std::string_view m_text;
    std::size_t m_pos = 0;
};

}  // namespace dbase
