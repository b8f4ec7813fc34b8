// The tool's CSV writer against a plain byte-by-byte reference (every field length around
// its 16-byte blocks, with and without readable bytes after the field), and its reader taking
// back what the writer wrote.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/Windows1252.h"
#include "tools/dbf/CsvReader.h"
#include "tools/dbf/CsvWriter.h"

namespace {

std::string plainCsv(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string f = text::windows1252ToUtf8(fields[i]);
        if (i > 0) out += ',';
        if (f.find_first_of(",\"\r\n") == std::string::npos) {
            out += f;
            continue;
        }
        out += '"';
        for (char c : f) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        out += '"';
    }
    return out + "\r\n";
}

std::vector<std::string> randomRow(std::mt19937& random) {
    static const std::string alphabet = "ab ,\"\r\n\xE7\xE3\x80\x81z";
    std::vector<std::string> fields(1 + random() % 4);
    for (auto& f : fields) {
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) f += alphabet[random() % alphabet.size()];
    }
    return fields;
}

TEST(CsvRoundTrip, WriterMatchesThePlainFormAndReaderTakesItBack) {
    std::mt19937 random(17);
    for (int round = 0; round < 20000; ++round) {
        const std::vector<std::string> fields = randomRow(random);
        std::string padded;  // each field followed by bytes the writer may read but never write
        for (const auto& f : fields) padded += f + std::string(dbftool::CsvWriter::kPadding, '"');
        std::ostringstream whole, byField;
        {
            dbftool::CsvWriter csv(whole);
            csv.writeWindows1252Row(fields);
        }
        {
            dbftool::CsvWriter csv(byField);
            std::size_t at = 0;
            for (const auto& f : fields) {
                const bool readable = random() % 2;
                csv.addWindows1252Field(std::string_view(padded).substr(at, f.size()),
                                        readable ? f.size() + dbftool::CsvWriter::kPadding : 0);
                at += f.size() + dbftool::CsvWriter::kPadding;
            }
            csv.endRow();
        }
        const std::string expected = plainCsv(fields);
        ASSERT_EQ(whole.str(), expected) << "round " << round;
        ASSERT_EQ(byField.str(), expected) << "round " << round;

        if (expected == "\r\n") continue;  // one empty field: an empty line, which readers skip
        const auto rows = dbftool::readCsv(expected, "t.csv");
        ASSERT_EQ(rows.size(), 1u) << "round " << round;
        ASSERT_EQ(rows[0].fields.size(), fields.size()) << "round " << round;
        for (std::size_t i = 0; i < fields.size(); ++i)
            ASSERT_EQ(rows[0].fields[i], text::windows1252ToUtf8(fields[i])) << "round " << round;
    }
}

}  // namespace
