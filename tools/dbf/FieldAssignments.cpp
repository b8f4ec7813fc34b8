/*
 * Parses FIELD=VALUE arguments into pairs of field index and converted value, then copies them
 * into a record. All checking happens in the constructor, so one bad argument leaves no object to
 * apply.
 */
#include "tools/dbf/FieldAssignments.h"

#include "tools/dbf/FieldValue.h"
#include "tools/dbf/ToolError.h"
#include "tools/dbf/UsageError.h"

namespace dbftool {
namespace {

std::string fieldList(const dbase::Table& table) {
    std::string names;
    for (const auto& f : table.fields()) names += (names.empty() ? "" : ", ") + f.name;
    return names;
}

}  // namespace

FieldAssignments::FieldAssignments(const dbase::Table& table,
                                   const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments) {
        // Splits at the first equals sign, so a value may hold others: NOME=a=b gives field NOME
        // and value a=b. NOME= is accepted too, with an empty value.
        const auto equals = argument.find('=');
        if (equals == std::string::npos || equals == 0)
            throw UsageError("argumento \"" + argument + "\" não tem a forma CAMPO=VALOR");
        const std::string name = argument.substr(0, equals);
        const int field = table.fieldIndex(name);
        if (field < 0)
            throw ToolError("Arquivo \"" + table.path() + "\": campo desconhecido \"" + name +
                            "\" (campos: " + fieldList(table) + ")");
        // Compares indexes rather than typed names, so two spellings of one field count as a
        // repeat.
        for (const auto& earlier : m_assignments) {
            if (earlier.field == field)
                throw ToolError("Campo " + table.fields()[field].name + " dado mais de uma vez");
        }
        m_assignments.push_back(
            {field,
             toRecordValue(table.fields()[field], std::string_view(argument).substr(equals + 1))});
    }
}

void FieldAssignments::applyTo(dbase::Record& record) const {
    for (const auto& a : m_assignments) record.values.at(a.field) = a.value;
}

}  // namespace dbftool
