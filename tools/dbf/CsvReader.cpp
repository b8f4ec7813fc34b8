/*
 * Turns CSV text into rows in a single forward pass. One position and one line counter are shared
 * by all the parsing steps: rows() asks field() for each value, field() passes a leading quote on
 * to quoted(), and both stop on the comma or line break without consuming it, which leaves rows()
 * to decide whether the row goes on.
 */
#include "tools/dbf/CsvReader.h"

#include "tools/dbf/FileFault.h"

namespace dbftool {
namespace {

class Parser {
public:
    Parser(std::string_view text, const std::string& name) : m_text(text), m_name(name) {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_text.remove_prefix(3);
    }

    std::vector<CsvRow> rows() {
        std::vector<CsvRow> rows;
        while (m_at < m_text.size()) {
            if (atLineEnd()) {  // an empty line
                skipLineEnd();
                continue;
            }
            CsvRow row;
            // Taken before the fields are read, because a quoted line break moves m_line on.
            row.line = m_line;
            for (;;) {
                row.fields.push_back(field());
                // After a comma another field is always read, even at the end of the text, so "A,"
                // gives "A" and an empty field.
                if (m_at < m_text.size() && m_text[m_at] == ',') {
                    ++m_at;
                    continue;
                }
                if (m_at < m_text.size()) skipLineEnd();
                break;
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    // Reads m_text[m_at] unchecked, so callers must first make sure that m_at is inside the text.
    bool atLineEnd() const { return m_text[m_at] == '\r' || m_text[m_at] == '\n'; }

    void skipLineEnd() {
        if (m_text[m_at] == '\r' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '\n') ++m_at;
        ++m_at;
        ++m_line;
    }

    std::string field() {
        if (m_at < m_text.size() && m_text[m_at] == '"') return quoted();
        const std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != ',' && !atLineEnd()) {
            if (m_text[m_at] == '"')
                throw fault(m_line, "aspas dentro de um campo sem aspas (use \"\" entre aspas)");
            ++m_at;
        }
        return std::string(m_text.substr(start, m_at - start));
    }

    std::string quoted() {
        const int startLine = m_line;
        std::string value;
        ++m_at;
        for (;;) {
            if (m_at >= m_text.size()) throw fault(startLine, "campo entre aspas não fechado");
            const char c = m_text[m_at++];
            if (c == '"') {
                if (m_at < m_text.size() && m_text[m_at] == '"') {
                    value += '"';
                    ++m_at;
                    continue;
                }
                break;
            }
            if (c == '\n' || (c == '\r' && (m_at >= m_text.size() || m_text[m_at] != '\n')))
                ++m_line;
            value += c;
        }
        if (m_at < m_text.size() && m_text[m_at] != ',' && !atLineEnd())
            throw fault(m_line, "texto depois das aspas que fecham um campo");
        return value;
    }

    ToolError fault(int line, const std::string& what) const {
        return fileFault(m_name, "linha " + std::to_string(line) + ": " + what);
    }

    std::string_view m_text;
    // A reference, so the name must outlive the parser; readCsv's temporary Parser is gone before
    // its caller's string.
    const std::string& m_name;
    std::size_t m_at = 0;
    int m_line = 1;
};

}  // namespace

std::vector<CsvRow> readCsv(std::string_view text, const std::string& name) {
    return Parser(text, name).rows();
}

}  // namespace dbftool
