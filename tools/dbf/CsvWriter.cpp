#include "tools/dbf/CsvWriter.h"

namespace dbftool {

void CsvWriter::writeRow(const std::vector<std::string>& fields) {
    bool first = true;
    for (const auto& field : fields) {
        if (!first) m_out << ',';
        first = false;
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            m_out << field;
            continue;
        }
        m_out << '"';
        for (char c : field) {
            if (c == '"') m_out << '"';
            m_out << c;
        }
        m_out << '"';
    }
    m_out << "\r\n";
}

}  // namespace dbftool
