/*
 * Gathers what is wrong with a table whose header has already been parsed, as lines of text ready
 * to show. The constructor does all the work: it compares the record counts, then walks the
 * counted records and follows each memo pointer into the memo file. A bad pointer adds a line and
 * the walk goes on, so one run reports many faults. The list is shortened only at the end, once
 * the total is known.
 */
#include "tools/dbf/HeaderCheck.h"

#include <algorithm>

#include "platform/dbase/DbfError.h"
#include "platform/dbase/Env.h"
#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/MemoFile.h"

namespace dbftool {
namespace {

constexpr size_t kFaultsShown = 10;

}  // namespace

HeaderCheck::HeaderCheck(const DbfHeader& header, dbase::Env& env) : m_header(header), m_env(env) {
    checkCount();
    checkMemoPointers();
    // With 13 faults the first 10 stay and the added line counts the other 3. The record count is
    // checked first, so its fault is never among those cut. Notes are not limited.
    if (m_faults.size() > kFaultsShown) {
        const size_t more = m_faults.size() - kFaultsShown;
        m_faults.resize(kFaultsShown);
        m_faults.push_back("... e mais " + std::to_string(more) + " falhas");
    }
}

void HeaderCheck::fault(std::string what) {
    m_faults.push_back("Arquivo \"" + m_header.path + "\": " + std::move(what));
}

void HeaderCheck::checkCount() {
    const auto present = m_header.wholeRecordsPresent();
    const auto counted = m_header.layout.headerCount;
    if (counted > present) {
        fault("o cabeçalho conta " + std::to_string(counted) + " registros, mas o arquivo só tem " +
              std::to_string(present) +
              " inteiros (arquivo truncado? \"repair\" corrige a contagem)");
    } else if (counted < present) {
        m_notes.push_back("Arquivo \"" + m_header.path +
                          "\": " + std::to_string(present - counted) +
                          " registro(s) inteiro(s) depois do último contado pelo cabeçalho, "
                          "ignorado(s) na leitura (\"repair\" os conta)");
    }
}

void HeaderCheck::checkMemoPointers() {
    const dbase::DbfLayout& layout = m_header.layout;
    const dbase::MemoKind kind = layout.memoKind;
    if (kind == dbase::MemoKind::None) return;
    dbase::Env& env = m_env;
    // Looked up before opening so that a missing memo file becomes a fault in the list. Without it
    // there is nothing to test the pointers against, and they are left unread.
    const auto memoPath = dbase::MemoFile::find(kind, m_header.path, env);
    if (!memoPath) {
        fault(std::string("arquivo de memo (") + (kind == dbase::MemoKind::Fpt ? ".FPT" : ".DBT") +
              ") não encontrado");
        return;
    }
    const auto memo = dbase::MemoFile::open(kind, m_header.path, env);
    // Taken once, so every pointer is measured against the same end of file.
    const std::uint64_t memoSize = memo->size();
    const std::uint32_t nextFree = memo->storedNextFree();
    if (memo->pastEndOfFile(nextFree, memoSize)) {
        // The next memo written would go there; the engine takes the end of the file instead.
        fault("o próximo bloco livre (" + std::to_string(nextFree) + ") do arquivo de memo \"" +
              *memoPath + "\" está além do fim do arquivo (" + std::to_string(memoSize) +
              " bytes)");
    }
    const dbase::FieldCodec codec(layout, m_header.path);
    // This is a descriptor of its own, closed on return, so the check must not run while this
    // process holds locks on the table.
    const auto table = env.open(m_header.path);
    // The smaller count bounds the walk: records past the header's count are not examined, and
    // records the file lacks are not sought.
    const auto records = std::min(layout.headerCount, m_header.wholeRecordsPresent());
    std::string record(layout.recordLength, '\0');
    for (std::uint32_t recno = 1; recno <= records; ++recno) {
        // Records number from 1, so the first lies right after the header: with a header of 97
        // bytes and records of 20, record 3 starts at 97 + 2 * 20 = 137. The 64-bit factor keeps
        // the product from wrapping in large tables.
        const std::uint64_t at =
            layout.headerLength + std::uint64_t{recno - 1} * layout.recordLength;
        if (table->readAt(at, record.data(), record.size()) < record.size()) break;
        // The deletion mark is not consulted, so the pointers of deleted records are tested as
        // well.
        for (std::size_t i = 0; i < layout.fields.size(); ++i) {
            if (!layout.isMemoField(static_cast<int>(i))) continue;
            const std::string raw = record.substr(layout.offsets[i], layout.fields[i].length);
            const std::string where =
                "registro " + std::to_string(recno) + ", campo " + layout.fields[i].name + ": ";
            // No value means the pointer's bytes cannot be read as a number, 0 means the record
            // has no memo, and anything else is a block to follow.
            const std::optional<std::uint32_t> block = codec.storedMemoBlock(raw);
            if (!block) {
                fault(where + "ponteiro de memo ilegível \"" + raw + "\"");
                continue;
            }
            if (*block == 0) continue;
            // Tested before span, so a pointer that starts outside the file is told apart from a
            // memo that starts inside it and is cut short.
            if (!memo->holds(*block, memoSize)) {
                fault(where + "ponteiro de memo " + std::to_string(*block) +
                      " além do fim do arquivo de memo \"" + *memoPath + "\"");
                continue;
            }
            dbase::MemoFile::Span span;
            // Caught here so that one cut memo does not end the check of the remaining fields and
            // records.
            try {
                span = memo->span(*block);
            } catch (const dbase::DbfError&) {
                fault(where + "memo do bloco " + std::to_string(*block) +
                      " cortado pelo fim de \"" + *memoPath + "\"");
                continue;
            }
            // An unterminated memo is reported for that alone. Otherwise its end is compared with
            // the next free block: with 12 stored there, an endBlock of 12 passes and 13 is a
            // fault, while a stored 0 turns the comparison off.
            if (!span.terminated) {
                // The engine reads it up to the end of the file; its writer ended it otherwise.
                fault(
                    where +
                    (kind == dbase::MemoKind::Dbt4
                         ? "bloco de memo " + std::to_string(*block) + " sem cabeçalho de memo"
                         : "memo do bloco " + std::to_string(*block) + " sem marca de fim (0x1A)") +
                    " em \"" + *memoPath + "\"");
            } else if (kind != dbase::MemoKind::Dbt4 && nextFree != 0 && span.endBlock > nextFree) {
                // The next memo written would land on top of this one. (dBASE IV writers may
                // keep a chain of freed blocks whose head is that field, so it proves nothing
                // there.)
                fault(where + "memo do bloco " + std::to_string(*block) +
                      " passa do próximo bloco livre (" + std::to_string(nextFree) +
                      ") do arquivo de memo \"" + *memoPath + "\"");
            }
        }
    }
}

}  // namespace dbftool
