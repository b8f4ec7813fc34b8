#include "platform/dbase/Query.h"

#include "platform/dbase/PtBrCollator.h"
#include "platform/dbase/QueryOrder.h"
#include "platform/dbase/QueryTableLookup.h"
#include "platform/dbase/SortOrderCache.h"
#include "platform/dbase/SqlStatement.h"
#include "platform/dbase/Table.h"

namespace dbase {

namespace {

void orderThroughCache(std::vector<Record>& rows, int field, const FieldInfo& info, Table& table,
                       Env& env) {
    SortOrderCache::Key key;
    key.canonicalPath = env.canonicalPath(table.path()).value_or(table.path());
    key.stamp = env.stat(table.path()).value_or(FileStamp{});
    key.field = field;
    key.rows = rows.size();
    SortOrderCache::ValuesHash values;
    for (const Record& row : rows) values.add(row.values[static_cast<std::size_t>(field)]);
    key.valuesHash = values.value();
    key.collatorVersion = PtBrCollator::libraryVersion();
    const SortOrderCache cache(env.sortOrderCacheFolder(), env);
    std::optional<std::vector<std::uint32_t>> order = cache.find(key);
    if (!order) {
        order = sortOrder(rows, field, info);
        cache.store(key, *order);
    }
    applyOrder(rows, *order);
}

}  // namespace

ResultSet runQuery(const std::string& dir, std::string_view sql, Env& env) {
    // 1. The statement, refused before any file is touched when it is not our one shape.
    const SqlStatement statement = SqlStatement::parse(sql);

    // 2. The table and, before reading anything, the field to order by.
    const auto table = Table::open(QueryTableLookup::find(dir, statement.table, env), env);
    int orderField = -1;
    if (statement.orderBy) {
        orderField = table->fieldIndex(*statement.orderBy);
        if (orderField < 0)
            throw DbfError("Campo de ordenação não encontrado: " + *statement.orderBy);
    }

    // 3. Every live record, copied: the result is a snapshot, unaffected by later writes.
    ResultSet result;
    result.fields = table->fields();
    const auto recnos = table->select(nullptr);
    result.rows.reserve(recnos.size());
    for (RecNo recno : recnos) result.rows.push_back(table->read(recno));

    // 4. The order, ties in stored order; a text order as the last run left it when the rows
    // are the same.
    if (orderField >= 0) {
        const FieldInfo& info = result.fields[orderField];
        if (info.isText() && !env.sortOrderCacheFolder().empty()) {
            orderThroughCache(result.rows, orderField, info, *table, env);
        } else {
            sortRowsBy(result.rows, orderField, info);
        }
    }
    return result;
}

}  // namespace dbase
