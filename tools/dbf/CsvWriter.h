#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace dbftool {

// Writes rows of CSV as RFC 4180 has it: fields separated by commas, rows ended by CR LF, a
// field quoted when it holds a comma, a quote, CR or LF, quotes inside doubled.
//
// Rows are gathered in a buffer of its own and handed to the stream in large blocks: a dump
// of a whole catalogue is tens of megabytes, and a stream's per-character put (synchronised
// with stdio for std::cout) costs more than the engine's read of the table.
class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out);
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;
    ~CsvWriter();  // flushes what is left; call flush() to see a failure

    // Fields already in UTF-8.
    void writeRow(const std::vector<std::string>& fields);
    // Fields in Windows-1252 (the engine's texts), converted to UTF-8 on the way into the
    // buffer without a string of their own.
    void writeWindows1252Row(const std::vector<std::string>& fields);

    // The same a field at a time: each field after the first of a row gets its comma.
    // `readable`: how many bytes may be read from bytes.data() on, at least its size; a field
    // with kPadding bytes of its buffer after it is scanned in whole blocks to its end.
    void addWindows1252Field(std::string_view bytes, std::size_t readable = 0);
    static constexpr std::size_t kPadding = 16;
    void endRow();

    // Hands the buffer to the stream and flushes it.
    void flush();

private:
    void field(std::string_view bytes, bool fromWindows1252, std::size_t readable = 0);
    // Room for `n` more bytes at m_end, handing the buffer over first when it lacks it.
    char* room(std::size_t n);
    void handOver();

    std::ostream& m_out;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_used = 0;
    bool m_rowStarted = false;
};

}  // namespace dbftool
