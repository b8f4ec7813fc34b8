// The engine writing to a hostile table and memo file (see TableInput.h for the input's
// shape): once read as fuzz_table_read reads it, the table gets an append (a long memo among
// its values), a rewrite of a text field and a memo of its first record, and the deletion of
// the appended record; then it is opened again, by a fresh process's view and by the same
// one, and checked by filmoteca-dbf's check.
//
// Findings, besides a crash, a sanitizer report, another exception or a breach of GuardedEnv:
//   - a write refused with DbfError that changed either file (every precondition of a write
//     is checked before its first byte);
//   - a reopened table that reads differently from what the writer read after its writes;
//   - a table that check found sound before the writes and unsound after.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "fuzz/GuardedEnv.h"
#include "fuzz/TableInput.h"
#include "fuzz/TableReading.h"
#include "platform/dbase/DbfError.h"
#include "platform/dbase/Table.h"
#include "tools/dbf/DbfHeader.h"
#include "tools/dbf/TableCheck.h"

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes of the table and both memo names, to tell whether a refused write touched them.
std::string allBytes(const fuzz::ScratchTable& scratch) {
    return fileBytes(scratch.table()) + '\0' + fileBytes(scratch.folder() + "/t.DBT") + '\0' +
           fileBytes(scratch.folder() + "/t.FPT");
}

// filmoteca-dbf check's verdict, through an Env of its own.
bool soundByCheck(const fuzz::ScratchTable& scratch) {
    fuzz::GuardedEnv env;
    try {
        return dbftool::checkTable(dbftool::DbfHeader::read(scratch.table(), env), env)
            .faults.empty();
    } catch (const dbase::DbfError&) {
        return false;  // a header that makes no sense
    }
}

// Runs one write; a refusal must leave every file as it was.
void write(const fuzz::ScratchTable& scratch, const std::function<void()>& step) {
    const std::string before = allBytes(scratch);
    try {
        step();
    } catch (const dbase::DbfError&) {
        if (allBytes(scratch) != before) std::abort();
    }
}

// A value of the field's type that every code page can store: ASCII text, a small number, a
// date, a logical; "" for the types the engine keeps as stored.
std::string valueFor(const dbase::FieldInfo& field, const std::string& text) {
    switch (field.type) {
        case 'C':
        case 'M':
            return text;
        case 'N':
        case 'F':
            return "7";
        case 'D':
            return "20240229";
        case 'L':
            return "T";
        default:
            return "";
    }
}

bool sameRecords(const std::vector<dbase::Record>& a, const std::vector<dbase::Record>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].deleted != b[i].deleted || a[i].values != b[i].values) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchTable scratch;
    scratch.store(fuzz::splitInput(data, size));
    const bool soundBefore = soundByCheck(scratch);
    std::vector<dbase::Record> written;
    {
        fuzz::GuardedEnv env;
        std::unique_ptr<dbase::Table> table;
        try {
            table = dbase::Table::open(scratch.table(), env);
            fuzz::readEverything(*table);
        } catch (const dbase::DbfError&) {
            return 0;
        }
        const std::string longMemo(700, 'm');  // more than a 512-byte block
        dbase::RecNo appended = 0;
        write(scratch, [&] {
            dbase::Record record = table->blankRecord();
            for (std::size_t i = 0; i < record.values.size(); ++i)
                record.values[i] = valueFor(table->fields()[i], i % 2 ? longMemo : "novo");
            appended = table->append(record);
        });
        write(scratch, [&] {
            if (table->recordCount() == 0) return;
            table->lockRecord(1);
            dbase::Record record = table->read(1);
            for (std::size_t i = 0; i < record.values.size(); ++i) {
                if (table->fields()[i].isText()) record.values[i] = "outro texto";
            }
            table->rewrite(1, record);
            table->unlockRecord(1);
        });
        write(scratch, [&] {
            if (appended != 0) table->markDeleted(appended);
        });
        try {
            table->refresh();
            written = fuzz::readEverything(*table);
        } catch (const dbase::DbfError&) {
            std::abort();  // what the engine just wrote, it reads
        }
        // The same process's view, opened again: from its cache.
        table.reset();
        try {
            const auto again = dbase::Table::open(scratch.table(), env);
            if (!sameRecords(fuzz::readEverything(*again), written)) std::abort();
        } catch (const dbase::DbfError&) {
            std::abort();
        }
    }
    // Another process's view: nothing in memory.
    {
        fuzz::GuardedEnv env;
        try {
            const auto fresh = dbase::Table::open(scratch.table(), env);
            if (!sameRecords(fuzz::readEverything(*fresh), written)) std::abort();
        } catch (const dbase::DbfError&) {
            std::abort();
        }
    }
    if (soundBefore && !soundByCheck(scratch)) std::abort();
    return 0;
}
