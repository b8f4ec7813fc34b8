#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dbftool {

// Writes rows of CSV as RFC 4180 has it: fields separated by commas, rows ended by CR LF, a
// field quoted when it holds a comma, a quote, CR or LF, quotes inside doubled.
class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out) : m_out(out) {}

    void writeRow(const std::vector<std::string>& fields);

private:
    std::ostream& m_out;
};

}  // namespace dbftool
