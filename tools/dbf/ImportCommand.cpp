#include <fstream>
#include <sstream>

#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/Table.h"
#include "platform/text/Windows1252.h"
#include "tools/dbf/Commands.h"
#include "tools/dbf/CsvReader.h"
#include "tools/dbf/DbfHeader.h"
#include "tools/dbf/FieldValue.h"
#include "tools/dbf/FileFault.h"

namespace dbftool {
namespace {

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw fileFault(path, "não foi possível abrir o CSV");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw fileFault(path, "erro ao ler o CSV");
    return std::move(text).str();
}

// The table field of every CSV column, from the header row.
std::vector<int> columnFields(const dbase::Table& table, const CsvRow& header,
                              const std::string& csv) {
    std::vector<int> columns;
    for (std::size_t c = 0; c < header.fields.size(); ++c) {
        const std::string& name = header.fields[c];
        const auto fault = [&](const std::string& what) {
            return fileFault(csv, "linha " + std::to_string(header.line) + ", coluna " +
                                      std::to_string(c + 1) + ": " + what);
        };
        if (name.empty()) throw fault("coluna sem nome no cabeçalho");
        const int field = table.fieldIndex(name);
        if (field < 0)
            throw fault("campo desconhecido \"" + name +
                        "\" (a primeira linha deve nomear campos de \"" + table.path() + "\")");
        for (std::size_t earlier = 0; earlier < c; ++earlier) {
            if (columns[earlier] == field)
                throw fault("campo " + table.fields()[field].name + " nomeado mais de uma vez");
        }
        columns.push_back(field);
    }
    return columns;
}

}  // namespace

// 1. Reads the whole CSV and the table's header; the first row names the columns' fields.
// 2. Turns every row into a record, checking each value as `append` does and then as the
//    engine will store it (the file's code page, the field's width), so that a bad row
//    anywhere refuses the whole import before a record is written.
// 3. Appends the records while holding every lock byte of the table.
int importCommand(const Arguments& args, std::ostream& out) {
    const std::string& csvPath = args.at(1);
    const std::vector<CsvRow> rows = readCsv(readWhole(csvPath), csvPath);
    if (rows.empty())
        throw fileFault(csvPath, "vazio: falta a linha de cabeçalho com os nomes dos campos");

    const DbfHeader header = DbfHeader::read(args.at(0));
    const auto table = dbase::Table::open(header.path);
    const dbase::FieldCodec codec(header.layout, header.path);
    const std::vector<int> columns = columnFields(*table, rows.front(), csvPath);

    std::vector<dbase::Record> records;
    records.reserve(rows.size() - 1);
    std::string scratch;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        const auto fault = [&](const std::string& what) {
            return fileFault(csvPath, "linha " + std::to_string(row.line) + ": " + what);
        };
        if (row.fields.size() > columns.size())
            throw fault(std::to_string(row.fields.size()) + " colunas, mas o cabeçalho tem " +
                        std::to_string(columns.size()));
        dbase::Record record = table->blankRecord();
        for (std::size_t c = 0; c < row.fields.size(); ++c) {
            const dbase::FieldInfo& f = table->fields()[columns[c]];
            std::string value;
            try {
                value = toRecordValue(f, row.fields[c]);
                if (f.type == 'M') {
                    if (!codec.page().fromWindows(value))
                        throw ToolError(
                            "Campo " + f.name +
                            ": tem caractere que a página de código do arquivo não representa");
                } else {
                    scratch.assign(static_cast<std::size_t>(f.length), ' ');
                    codec.encode(columns[c], value, scratch.data());
                }
            } catch (const std::runtime_error& e) {
                throw fault(e.what());
            }
            record.values[static_cast<std::size_t>(columns[c])] = std::move(value);
        }
        records.push_back(std::move(record));
    }

    const auto hold = table->holdAgainstOtherWriters();
    for (const auto& record : records) table->append(record);
    table->flush();
    out << records.size() << " registro(s) acrescentado(s) a \"" << header.path << "\".\n";
    return 0;
}

}  // namespace dbftool
