#include "platform/dbase/MemoFile.h"

#include <algorithm>

#include "platform/dbase/DbfMessages.h"
#include "platform/dbase/DbtMemoFile.h"
#include "platform/dbase/FileLookup.h"
#include "platform/dbase/FileOpener.h"
#include "platform/dbase/FptMemoFile.h"

namespace dbase {

std::unique_ptr<MemoFile> MemoFile::open(MemoKind kind, const std::string& tablePath) {
    const std::string extension = kind == MemoKind::Fpt ? ".FPT" : ".DBT";
    const auto slash = tablePath.find_last_of('/');
    const auto dot = tablePath.find_last_of('.');
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? tablePath.substr(0, dot)
                                 : tablePath;
    const auto found = lookUpFile(stem + extension);
    if (!found) {
        throw fileError(tablePath,
                        "arquivo de memo \"" + baseName(stem + extension) + "\" não encontrado");
    }
    std::unique_ptr<File> file = openFile(*found);
    if (kind == MemoKind::Fpt) return std::make_unique<FptMemoFile>(std::move(file));
    return std::make_unique<DbtMemoFile>(std::move(file), kind == MemoKind::Dbt4);
}

std::uint32_t MemoFile::freeBlock(std::uint32_t headerNextFree) {
    const std::uint32_t end = blocksFor(m_file->size());
    return std::max({headerNextFree, end, m_firstBlock});
}

void MemoFile::pastEnd(std::uint32_t block) const {
    throw fileError(m_file->name(),
                    "o memo do bloco " + std::to_string(block) + " passa do fim do arquivo");
}

}  // namespace dbase
