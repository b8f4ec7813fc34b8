#include <algorithm>
#include <memory>
#include <streambuf>
#include <thread>

#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/MemoFile.h"
#include "tools/dbf/Commands.h"
#include "tools/dbf/CsvWriter.h"
#include "tools/dbf/DbfHeader.h"
#include "tools/dbf/FileFault.h"

namespace dbftool {
namespace {

constexpr std::size_t kChunk = 1 << 20;  // bytes of records one worker reads and writes at once
constexpr unsigned kMostWorkers = 8;

// A stream that appends to a string: a worker's CSV, handed to the real output in order.
class StringSink : public std::streambuf {
public:
    explicit StringSink(std::string& text) : m_text(text) {}

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        m_text.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int overflow(int c) override {
        if (c != traits_type::eof()) m_text += static_cast<char>(c);
        return traits_type::not_eof(c);
    }

private:
    std::string& m_text;
};

// One worker's own descriptors of the table and its memo file (a memo file reads through a
// window of its own, so it is not shared), writing the CSV of a run of records.
class RecordWriter {
public:
    explicit RecordWriter(const DbfHeader& header)
        : m_header(header),
          m_file(dbase::Env::posix().open(header.path)),
          m_codec(header.layout, header.path) {
        if (header.layout.memoKind != dbase::MemoKind::None)
            m_memo =
                dbase::MemoFile::open(header.layout.memoKind, header.path, dbase::Env::posix());
    }

    // Records first+1 ... first+n (those not deleted) as CSV rows appended to `text`.
    void write(std::uint32_t first, std::uint32_t n, std::string& text) {
        const dbase::DbfLayout& layout = m_header.layout;
        const std::size_t length = layout.recordLength;
        const std::size_t bytes = static_cast<std::size_t>(n) * length;
        m_chunk.resize(bytes + CsvWriter::kPadding);
        if (m_file->readAt(layout.headerLength + static_cast<std::uint64_t>(first) * length,
                           m_chunk.data(), bytes) != bytes)
            throw fileFault(m_header.path, "terminou antes dos registros que o cabeçalho conta");
        StringSink sink(text);
        std::ostream out(&sink);
        CsvWriter csv(out);
        for (std::uint32_t r = 0; r < n; ++r) {
            const char* record = m_chunk.data() + static_cast<std::size_t>(r) * length;
            if (record[0] == '*') continue;
            for (std::size_t i = 0; i < layout.fields.size(); ++i) {
                const std::string_view raw(record + layout.offsets[i],
                                           static_cast<std::size_t>(layout.fields[i].length));
                const std::string_view text = value(static_cast<int>(i), raw);
                csv.addWindows1252Field(text, readableAfter(text));
            }
            csv.endRow();
        }
        csv.flush();
    }

private:
    // Bytes that may be read from text.data() on: to the padded end of the records read, or
    // of the memo text; just its own elsewhere.
    std::size_t readableAfter(std::string_view text) const {
        const char* at = text.data();
        for (const std::string_view buffer :
             {std::string_view(m_chunk), std::string_view(m_memoText)}) {
            if (!buffer.empty() && at >= buffer.data() && at <= buffer.data() + buffer.size())
                return static_cast<std::size_t>(buffer.data() + buffer.size() - at);
        }
        return text.size();
    }

    std::string_view value(int f, std::string_view raw) {
        const dbase::DbfLayout& layout = m_header.layout;
        if (!layout.isMemoField(f)) return m_codec.decodeView(f, raw, m_scratch);
        // Binary memo kinds are read as nothing, as the engine reads them.
        const std::uint32_t block =
            layout.fields[static_cast<std::size_t>(f)].type == 'M' ? m_codec.memoBlock(raw) : 0;
        if (block == 0) return {};
        std::string text = m_memo->read(block);
        m_codec.page().toWindowsInPlace(text);
        m_memoText.assign(text);
        m_memoText.append(CsvWriter::kPadding, ' ');
        return std::string_view(m_memoText).substr(0, text.size());
    }

    const DbfHeader& m_header;
    std::unique_ptr<dbase::File> m_file;
    dbase::FieldCodec m_codec;
    std::unique_ptr<dbase::MemoFile> m_memo;
    std::string m_chunk;
    std::string m_scratch;
    std::string m_memoText;  // the last memo read, then kPadding blanks
};

}  // namespace

// Reads the records straight through the engine's layout, field codec and memo file, each
// field decoded in place (a view into the record's bytes where no conversion is needed) and
// written into a CSV buffer: no record or field is copied on the way. Runs of records go to
// a few workers at once, their CSV written out in stored order, which keeps the dump of a
// whole catalogue near the speed of reading its files. The records read are those a Table
// reads (counted by the header and wholly in the file), deleted ones left out.
int dumpCommand(const Arguments& args, std::ostream& out) {
    const DbfHeader header = DbfHeader::read(args.at(0));
    const dbase::DbfLayout& layout = header.layout;
    const std::uint32_t count = std::min(layout.headerCount, header.wholeRecordsPresent());
    const std::uint32_t perChunk =
        static_cast<std::uint32_t>(std::max<std::size_t>(1, kChunk / layout.recordLength));
    const std::uint32_t chunks = count / perChunk + (count % perChunk != 0);
    const unsigned workers = std::clamp(std::min(std::thread::hardware_concurrency(), kMostWorkers),
                                        1u, std::max(chunks, 1u));

    std::vector<std::unique_ptr<RecordWriter>> writers;
    for (unsigned w = 0; w < workers; ++w)
        writers.push_back(std::make_unique<RecordWriter>(header));

    {
        CsvWriter csv(out);
        for (const auto& f : layout.fields) csv.addWindows1252Field(f.name);
        csv.endRow();
        csv.flush();
    }
    std::vector<std::string> texts(workers);
    std::vector<std::exception_ptr> faults(workers);
    for (std::uint32_t chunk = 0; chunk < chunks; chunk += workers) {
        const auto run = [&](unsigned w) {
            const std::uint32_t c = chunk + w;
            texts[w].clear();
            if (c >= chunks) return;
            try {
                writers[w]->write(c * perChunk, std::min(perChunk, count - c * perChunk), texts[w]);
            } catch (...) {
                faults[w] = std::current_exception();
            }
        };
        std::vector<std::thread> threads;
        for (unsigned w = 1; w < workers; ++w) threads.emplace_back(run, w);
        run(0);
        for (auto& t : threads) t.join();
        for (unsigned w = 0; w < workers; ++w) {
            if (faults[w]) std::rethrow_exception(faults[w]);
            out.write(texts[w].data(), static_cast<std::streamsize>(texts[w].size()));
        }
    }
    out.flush();
    if (!out) throw ToolError("Erro ao escrever o CSV na saída");
    return 0;
}

}  // namespace dbftool
