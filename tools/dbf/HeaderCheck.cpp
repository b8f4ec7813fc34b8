#include "tools/dbf/HeaderCheck.h"

#include <algorithm>
#include <fstream>

#include "tools/dbf/MemoFile.h"

namespace dbftool {
namespace {

constexpr size_t kFaultsShown = 10;

enum class PointerForm { None, Block, Bad };

// A memo field's block number: 10 ASCII digits (blanks or NULs for none), or in Visual
// FoxPro a 4-byte little-endian integer (0 for none).
PointerForm parsePointer(const DbfHeader& h, const std::string& raw, std::uint32_t& block) {
    block = 0;
    if (h.isVisualFoxPro() && raw.size() == 4) {
        for (int i = 3; i >= 0; --i) block = block << 8 | static_cast<unsigned char>(raw[i]);
        return block == 0 ? PointerForm::None : PointerForm::Block;
    }
    std::uint64_t value = 0;
    bool digits = false;
    bool ended = false;  // blanks after the number: nothing else may follow
    for (char c : raw) {
        if (c == ' ' || c == '\0') {
            ended = digits;
            continue;
        }
        if (c < '0' || c > '9' || ended) return PointerForm::Bad;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > UINT32_MAX) return PointerForm::Bad;
        digits = true;
    }
    block = static_cast<std::uint32_t>(value);
    return digits && block != 0 ? PointerForm::Block : PointerForm::None;
}

// Types whose width the format fixes; 0 where it varies.
int fixedWidth(const DbfHeader& h, char type) {
    switch (type) {
        case 'D':
            return 8;
        case 'L':
            return 1;
        case 'I':
        case '+':
            return 4;
        case 'O':
        case '@':
        case 'T':
        case 'Y':
            return 8;
        case 'B':
            return h.isVisualFoxPro() ? 8 : 10;
        case 'M':
        case 'G':
            return h.isVisualFoxPro() ? 4 : 10;
        default:
            return 0;
    }
}

}  // namespace

HeaderCheck::HeaderCheck(const DbfHeader& header) : m_header(header) {
    checkFieldWidths();
    checkCount();
    checkMemoPointers();
    if (m_faults.size() > kFaultsShown) {
        const size_t more = m_faults.size() - kFaultsShown;
        m_faults.resize(kFaultsShown);
        m_faults.push_back("... e mais " + std::to_string(more) + " falhas");
    }
}

void HeaderCheck::fault(std::string what) {
    m_faults.push_back("Arquivo \"" + m_header.path + "\": " + std::move(what));
}

void HeaderCheck::checkFieldWidths() {
    for (const auto& f : m_header.fields) {
        const int width = fixedWidth(m_header, f.type);
        if (width != 0 && f.length != width)
            fault("campo " + f.name + " do tipo " + std::string(1, f.type) + " com largura " +
                  std::to_string(f.length) + " (o formato pede " + std::to_string(width) + ")");
    }
}

void HeaderCheck::checkCount() {
    const auto present = m_header.wholeRecordsPresent();
    const auto counted = m_header.recordCount;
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
    const MemoKind kind = m_header.memoKind();
    if (kind == MemoKind::None) return;
    const auto memoPath = MemoFile::locate(m_header.path, kind);
    if (!memoPath) {
        fault(std::string("arquivo de memo (") + (kind == MemoKind::Fpt ? ".FPT" : ".DBT") +
              ") não encontrado");
        return;
    }
    const MemoFile memo(*memoPath, kind);
    std::ifstream in(m_header.path, std::ios::binary);
    in.seekg(m_header.headerLength);
    const auto records = std::min(m_header.recordCount, m_header.wholeRecordsPresent());
    std::string record(m_header.recordLength, '\0');
    for (std::uint32_t recno = 1; recno <= records && in; ++recno) {
        if (!in.read(record.data(), static_cast<std::streamsize>(record.size()))) break;
        for (const auto& f : m_header.fields) {
            if (!m_header.pointsIntoMemo(f)) continue;
            std::uint32_t block = 0;
            const std::string raw = record.substr(f.offset, f.length);
            const std::string where =
                "registro " + std::to_string(recno) + ", campo " + f.name + ": ";
            switch (parsePointer(m_header, raw, block)) {
                case PointerForm::None:
                    continue;
                case PointerForm::Bad:
                    fault(where + "ponteiro de memo ilegível \"" + raw + "\"");
                    continue;
                case PointerForm::Block:
                    break;
            }
            std::uint64_t endBlock = 0;
            const std::string problem = memo.faultAt(block, endBlock);
            if (!problem.empty()) {
                fault(where + problem);
            } else if (kind != MemoKind::Dbt4 && memo.nextFreeBlock() != 0 &&
                       endBlock > memo.nextFreeBlock()) {
                // The next memo written would land on top of this one. (dBASE IV writers may
                // keep a chain of freed blocks whose head is that field, so it proves nothing
                // there.)
                fault(where + "memo do bloco " + std::to_string(block) +
                      " passa do próximo bloco livre (" + std::to_string(memo.nextFreeBlock()) +
                      ") do arquivo de memo \"" + memo.path() + "\"");
            }
        }
    }
}

}  // namespace dbftool
