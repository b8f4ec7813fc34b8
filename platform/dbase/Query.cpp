#include "platform/dbase/Query.h"

#include "platform/dbase/QueryOrder.h"
#include "platform/dbase/QueryTableLookup.h"
#include "platform/dbase/SqlStatement.h"
#include "platform/dbase/Table.h"

namespace dbase {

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

    // 4. The order, ties in stored order.
    if (orderField >= 0) sortRowsBy(result.rows, orderField, result.fields[orderField]);
    return result;
}

}  // namespace dbase
