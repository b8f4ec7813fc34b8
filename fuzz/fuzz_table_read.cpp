// The engine reading a hostile table and memo file (see TableInput.h for the input's shape):
// every record, every field and every memo, as whole records and one field at a time, and
// selections by value. A table either opens and reads, or the engine throws DbfError; a crash,
// a sanitizer report, another exception, an allocation over libFuzzer's limit, a read larger
// than the file (GuardedEnv.h) or two readings that disagree is a finding.

#include <cstddef>
#include <cstdint>

#include "fuzz/GuardedEnv.h"
#include "fuzz/TableInput.h"
#include "fuzz/TableReading.h"
#include "platform/dbase/DbfError.h"
#include "platform/dbase/Table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchTable scratch;
    scratch.store(fuzz::splitInput(data, size));
    fuzz::GuardedEnv env;
    try {
        const auto table = dbase::Table::open(scratch.table(), env);
        fuzz::readEverything(*table);
    } catch (const dbase::DbfError&) {
    }
    return 0;
}
