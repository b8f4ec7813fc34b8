/*
 * Recursive descent parser that turns a filter text into a tree of equalities joined by 'or' and
 * 'and'. The call order sets the precedence: parseOr() calls parseAnd(), which calls
 * parseFactor(), which reads a comparison or goes back to parseOr() for a parenthesis. All of them
 * advance one shared position, and the first error throws, so no partial tree is returned.
 */
#include "platform/dbase/ConditionParser.h"

#include <string>

#include "platform/dbase/DbfError.h"
#include "platform/dbase/SqlText.h"

namespace dbase {
namespace {

// Adds `term` to a chain of `kind`, taking over the terms of a chain of the same kind, so
// "(a or b) or c" is the same single node as "a or b or c".
void addTerm(ConditionNode& chain, ConditionNode&& term) {
    // Lifting one level is enough: a chain of this kind was itself built through here, so its
    // children hold no further chain of the same kind.
    if (term.kind == chain.kind) {
        for (auto& t : term.children) chain.children.push_back(std::move(t));
    } else {
        chain.children.push_back(std::move(term));
    }
}

}  // namespace

ConditionNode ConditionParser::parse(std::string_view text) {
    ConditionParser parser(text);
    ConditionNode root = parser.parseOr(0);
    // parseOr() stops without error at the first token it can't use, so leftover text has to be
    // caught here.
    if (!parser.atEnd()) {
        const std::size_t pos = parser.m_pos;
        if (text[pos] == ')') parser.fail(pos, "')' sem '(' correspondente");
        parser.fail(pos, "esperado 'or', 'and' ou o fim da condição");
    }
    return root;
}

ConditionNode ConditionParser::parseOr(int depth) {
    ConditionNode first = parseAnd(depth);
    // A lone term is returned as it is, so an Or node has at least two children.
    if (!acceptKeyword("or")) return first;
    ConditionNode chain;
    chain.kind = ConditionNode::Kind::Or;
    addTerm(chain, std::move(first));
    do {
        addTerm(chain, parseAnd(depth));
    } while (acceptKeyword("or"));
    return chain;
}

// Binds tighter than 'or': "a = '1' or b = '2' and c = '3'" becomes Or[a, And[b, c]].
ConditionNode ConditionParser::parseAnd(int depth) {
    ConditionNode first = parseFactor(depth);
    if (!acceptKeyword("and")) return first;
    ConditionNode chain;
    chain.kind = ConditionNode::Kind::And;
    addTerm(chain, std::move(first));
    do {
        addTerm(chain, parseFactor(depth));
    } while (acceptKeyword("and"));
    return chain;
}

ConditionNode ConditionParser::parseFactor(int depth) {
    skipBlanks();
    if (m_pos >= m_text.size() || m_text[m_pos] != '(') return parseComparison();
    // The depth starts at 0 and grows by one per open parenthesis, so 1000 nested ones pass and
    // the 1001st fails.
    if (depth >= kMaxDepth) {
        fail(m_pos, "parênteses aninhados além do limite de " + std::to_string(kMaxDepth));
    }
    ++m_pos;
    ConditionNode inner = parseOr(depth + 1);
    skipBlanks();
    if (m_pos >= m_text.size() || m_text[m_pos] != ')') fail(m_pos, "esperado ')'");
    ++m_pos;
    return inner;
}

ConditionNode ConditionParser::parseComparison() {
    skipBlanks();
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && sqltext::isNameChar(m_text[m_pos])) ++m_pos;
    const std::string_view name = m_text.substr(start, m_pos - start);
    // The keywords are reserved, so "a = 'x' and or ..." stops at the "or", where it is wrong.
    if (name.empty() || sqltext::equalsIgnoringCase(name, "or") ||
        sqltext::equalsIgnoringCase(name, "and"))
        fail(start, "esperado nome de campo");

    ConditionNode node;
    node.field = std::string(name);
    skipBlanks();
    if (m_pos >= m_text.size() || m_text[m_pos] != '=') fail(m_pos, "esperado '='");
    ++m_pos;
    node.value = parseConstant();
    return node;
}

std::string ConditionParser::parseConstant() {
    skipBlanks();
    if (m_pos >= m_text.size() || m_text[m_pos] != '\'') {
        fail(m_pos, "esperada constante entre apóstrofos");
    }
    // Remembered so that a missing closing apostrophe is reported where the constant begins, not
    // at the end of the text.
    const std::size_t open = m_pos++;
    std::string value;
    // Each round copies up to the next apostrophe. For 'D''Or' the first round takes D and finds a
    // doubled apostrophe, adding one; the second takes Or and ends, giving D'Or.
    for (;;) {
        const std::size_t quote = m_text.find('\'', m_pos);
        if (quote == std::string_view::npos) fail(open, "constante sem apóstrofo de fechamento");
        value.append(m_text.substr(m_pos, quote - m_pos));
        m_pos = quote + 1;
        if (m_pos < m_text.size() && m_text[m_pos] == '\'') {
            value += '\'';  // a doubled apostrophe stands for one
            ++m_pos;
        } else {
            return value;
        }
    }
}

// Compares the whole next word, so a name such as "order" isn't taken for "or". Without a match
// only blanks are skipped, and the word stays for the next reader.
bool ConditionParser::acceptKeyword(std::string_view keyword) {
    if (!sqltext::equalsIgnoringCase(peekWord(), keyword)) return false;
    m_pos += keyword.size();
    return true;
}

std::string_view ConditionParser::peekWord() {
    skipBlanks();
    std::size_t end = m_pos;
    while (end < m_text.size() && sqltext::isNameChar(m_text[end])) ++end;
    return m_text.substr(m_pos, end - m_pos);
}

void ConditionParser::skipBlanks() {
    while (m_pos < m_text.size() && sqltext::isBlank(m_text[m_pos])) ++m_pos;
}

bool ConditionParser::atEnd() {
    skipBlanks();
    return m_pos >= m_text.size();
}

// Positions are kept from 0 and shown from 1; an error at the end of the text points one past its
// last character.
void ConditionParser::fail(std::size_t pos, std::string_view what) const {
    throw DbfError("Erro de sintaxe na condição na posição " + std::to_string(pos + 1) + ": " +
                   std::string(what));
}

}  // namespace dbase
