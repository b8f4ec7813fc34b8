#include "platform/dbase/Table.h"

#include <climits>
#include <cstdlib>

#include "platform/dbase/DbfLayout.h"
#include "platform/dbase/DbfMessages.h"
#include "platform/dbase/DbfTable.h"
#include "platform/dbase/FileLookup.h"
#include "platform/dbase/HeaderStamp.h"
#include "platform/dbase/LockOffsets.h"
#include "platform/dbase/MemoFile.h"
#include "platform/dbase/TableCache.h"

#include <chrono>
#include <thread>

namespace dbase {

namespace {

struct FoundTable {
    std::string path;
    std::string canonical;
};

FoundTable find(const std::string& path) {
    const auto found = lookUpFile(path);
    if (!found) throw fileError(path, "arquivo não encontrado");
    char resolved[PATH_MAX];
    if (!::realpath(found->c_str(), resolved)) throw fileError(path, "arquivo não encontrado");
    return {*found, resolved};
}

}  // namespace

std::unique_ptr<Table> Table::open(const std::string& path) {
    const FoundTable table = find(path);
    return DbfTable::open(table.path, table.canonical);
}

void Table::emptyFile(const std::string& path) {
    const FoundTable table = find(path);
    auto shared = TableCache::instance().file(table.canonical);
    File& file = shared->file();
    // Only a table that opens cleanly is written.
    const DbfLayout layout = DbfLayout::parse(file);
    if (!file.writable()) throw fileError(table.path, "o arquivo é somente de leitura");
    std::unique_ptr<MemoFile> memo;
    if (layout.memoKind != MemoKind::None) memo = MemoFile::open(layout.memoKind, table.path);

    bool locked = false;
    for (int attempt = 0; attempt < 8 && !locked; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        locked = shared->lock(0, lockOffsets::wholeTableEnd());
    }
    if (!locked)
        throw DbfError("Tabela bloqueada por outro usuário. Tabela: " + baseName(table.path));
    struct Unlock {
        SharedTableFile& file;
        ~Unlock() { file.unlock(0, lockOffsets::wholeTableEnd()); }
    } unlock{*shared};

    // The count goes to zero first: from then on no record points into the memo file, which
    // can be reset last.
    stampHeader(file, 0);
    file.truncate(layout.headerLength);
    file.writeAt(layout.headerLength, "\x1A", 1);
    if (memo) memo->reset();
    file.sync();
    if (memo) memo->sync();
    TableCache::instance().forget(table.canonical);
}

}  // namespace dbase
