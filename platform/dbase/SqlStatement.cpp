/*
 * Parses the statement in one left-to-right pass, without backtracking or a separate token list.
 * The parse function drives a Scanner whose position moves past a token only once that token is
 * accepted, so a failure is reported at the token that did not fit. Optional clauses are tried
 * with acceptKeyword, and once one has matched, what follows it is mandatory.
 */
#include "platform/dbase/SqlStatement.h"

#include <array>

#include "platform/dbase/DbfError.h"
#include "platform/dbase/SqlText.h"

namespace dbase {
namespace {

constexpr std::array<std::string_view, 5> kKeywords = {"select", "from", "as", "order", "by"};

// Walks the statement token by token; every expectation that fails throws with its position.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    void expectKeyword(std::string_view keyword) {
        if (!acceptKeyword(keyword)) fail("esperado '" + std::string(keyword) + "'");
    }

    bool acceptKeyword(std::string_view keyword) {
        // The whole run of name characters is compared, so "fromage" is not taken as "from" plus a
        // rest. On a mismatch only blanks have been skipped, and the caller can try another
        // keyword.
        const std::string_view word = peekWord();
        if (!sqltext::equalsIgnoringCase(word, keyword)) return false;
        m_pos += word.size();
        return true;
    }

    void expectChar(char c) {
        skipBlanks();
        if (m_pos >= m_text.size() || m_text[m_pos] != c) fail(std::string("esperado '") + c + "'");
        ++m_pos;
    }

    std::string expectName(std::string_view what) {
        const std::string_view word = peekWord();
        bool reserved = false;
        for (auto k : kKeywords) reserved = reserved || sqltext::equalsIgnoringCase(word, k);
        if (word.empty() || reserved) fail("esperado " + std::string(what));
        m_pos += word.size();
        return std::string(word);
    }

    bool atEnd() {
        skipBlanks();
        return m_pos >= m_text.size();
    }

    [[noreturn]] void fail(const std::string& what) {
        // Skipping blanks first makes the position that of the next token: in "select * form t"
        // the index moves from 8 to 9 and is reported as 10.
        skipBlanks();
        throw DbfError("Erro de sintaxe no comando SQL na posição " + std::to_string(m_pos + 1) +
                       ": " + what);
    }

private:
    std::string_view peekWord() {
        skipBlanks();
        std::size_t end = m_pos;
        while (end < m_text.size() && sqltext::isNameChar(m_text[end])) ++end;
        return m_text.substr(m_pos, end - m_pos);
    }

    void skipBlanks() {
        while (m_pos < m_text.size() && sqltext::isBlank(m_text[m_pos])) ++m_pos;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

}  // namespace

SqlStatement SqlStatement::parse(std::string_view sql) {
    Scanner in(sql);
    SqlStatement statement;
    in.expectKeyword("select");
    in.expectChar('*');
    in.expectKeyword("from");
    statement.table = in.expectName("nome de tabela");
    if (in.acceptKeyword("as")) statement.alias = in.expectName("nome de apelido");
    if (in.acceptKeyword("order")) {
        in.expectKeyword("by");
        statement.orderBy = in.expectName("nome de campo");
    }
    if (!in.atEnd()) {
        // The message lists what could still have followed the clauses already read: "select *
        // from t x" has neither alias nor order, so it gets the longest list, at position 17.
        in.fail(statement.orderBy         ? "esperado o fim do comando"
                : statement.alias.empty() ? "esperado 'as', 'order by' ou o fim do comando"
                                          : "esperado 'order by' ou o fim do comando");
    }
    return statement;
}

}  // namespace dbase
