// Tables whose names differ only in case, side by side: every way the engine finds a table
// (opening it, emptying it, the local SQL) takes the same one, the exact name when given and
// else the first in byte order.
#include <gtest/gtest.h>

#include "DbaseTestSupport.h"
#include "platform/dbase/Query.h"
#include "platform/dbase/Table.h"

namespace {

const std::vector<dbtest::FieldSpec> kFields = {{"TITULO", 'C', 10}};

void writeTable(const std::string& path, std::size_t records) {
    dbtest::DbfImage image;
    image.fields = kFields;
    for (std::size_t i = 0; i < records; ++i)
        image.records.push_back(dbtest::recordBytes(kFields, {"T" + std::to_string(i)}));
    dbtest::writeAll(path, image.bytes());
}

TEST(FileNames, EveryLookupOfTheEngineTakesTheSameOfTwoTablesDifferingInCase) {
    dbtest::TempDir dir;
    writeTable(dir.file("Filme.DBF"), 1);
    writeTable(dir.file("FILME.DBF"), 2);  // 'I' sorts before 'i'

    const auto loose = dbase::Table::open(dir.file("filme.dbf"));
    EXPECT_EQ(loose->path(), dir.file("FILME.DBF"));
    EXPECT_EQ(loose->recordCount(), 2u);
    EXPECT_EQ(dbase::Table::open(dir.file("Filme.DBF"))->recordCount(), 1u);
    EXPECT_EQ(dbase::runQuery(dir.path(), "select * from filme").rows.size(), 2u);

    dbase::Table::emptyFile(dir.file("FILME.dbf"));
    EXPECT_EQ(dbase::Table::open(dir.file("FILME.DBF"))->recordCount(), 0u);
    EXPECT_EQ(dbase::Table::open(dir.file("Filme.DBF"))->recordCount(), 1u);
}

}  // namespace
