// The condition parser and the local SQL on hostile text. Each input is parsed as a filter
// condition (then bound to a small table's fields, tried on one record's values and used to
// select from the table) and as a SQL statement (then run against the folder of that table).
// Anything but a result or DbfError is a finding, as are a selection that disagrees with the
// condition tried record by record, and a parsed statement that the query refuses for its
// syntax.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/ConditionTable.h"
#include "fuzz/TableInput.h"
#include "platform/dbase/Condition.h"
#include "platform/dbase/DbfError.h"
#include "platform/dbase/Query.h"
#include "platform/dbase/SqlStatement.h"
#include "platform/dbase/Table.h"

namespace {

struct Fixture {
    fuzz::ScratchTable scratch;
    std::unique_ptr<dbase::Table> table;
    std::vector<dbase::Record> records;

    Fixture() {
        fuzz::writeConditionTable(scratch.folder());
        table = dbase::Table::open(scratch.folder() + "/filmes.dbf");
        for (dbase::RecNo recno = 1; recno <= table->recordCount(); ++recno)
            records.push_back(table->read(recno));
    }
};

void tryCondition(Fixture& fixture, std::string_view text) {
    std::shared_ptr<const dbase::Condition> condition;
    try {
        condition = dbase::Condition::parse(text);
    } catch (const dbase::DbfError&) {
        return;
    }
    if (condition->text() != text) std::abort();
    std::unique_ptr<dbase::Condition::Bound> bound;
    try {
        bound = condition->bind(fixture.table->fields());
    } catch (const dbase::DbfError&) {
        return;  // an unknown field
    }
    // The selection (by index or by scan) agrees with the condition tried on each record.
    std::vector<dbase::RecNo> expected;
    for (dbase::RecNo recno = 1; recno <= fixture.records.size(); ++recno) {
        const dbase::Record& record = fixture.records[recno - 1];
        if (record.deleted) continue;
        if (bound->matches([&](int i) -> std::string_view { return record.values.at(i); }))
            expected.push_back(recno);
    }
    if (fixture.table->select(condition.get()) != expected) std::abort();
}

void trySql(Fixture& fixture, std::string_view text) {
    bool parsed = false;
    try {
        dbase::SqlStatement::parse(text);
        parsed = true;
    } catch (const dbase::DbfError&) {
    }
    try {
        dbase::runQuery(fixture.scratch.folder(), text);
    } catch (const dbase::DbfError& e) {
        // A statement that parses is refused only for its table or field, never its syntax.
        if (parsed && std::string_view(e.what()).find("Erro de sintaxe") != std::string_view::npos)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tryCondition(fixture, text);
    trySql(fixture, text);
    return 0;
}
