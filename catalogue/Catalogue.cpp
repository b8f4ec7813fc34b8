/*
 * Builds the ten views from the constant rows in CatalogueTables.h and points the ten data source
 * references at the sources those views own. Constructing opens nothing. The views method fixes
 * one order for the whole set, and closeAll walks that same list.
 */
#include "catalogue/Catalogue.h"

#include "catalogue/CatalogueTables.h"

namespace catalogue {

namespace {

std::string str(std::string_view text) { return std::string(text); }

}  // namespace

// Expands to the five constructor arguments of a table view, so it works only where `dir` is in
// scope.
#define FILMOTECA_TABLE_VIEW(i)                                                         \
    str(tables::kTableViews[i].component), str(tables::kTableViews[i].dataSource), dir, \
        str(tables::kTableViews[i].file), tables::kTableViews[i].filtered
#define FILMOTECA_QUERY_VIEW(i)                                                         \
    str(tables::kQueryViews[i].component), str(tables::kQueryViews[i].dataSource), dir, \
        str(tables::kQueryViews[i].sql)

// Members are initialised in declaration order, views before references, so each dataSource() call
// reaches a view that is already constructed. DataSource10 takes Table6, whose row has index 5.
Catalogue::Catalogue(const std::string& dir)
    : Table1(FILMOTECA_TABLE_VIEW(0)),
      Table2(FILMOTECA_TABLE_VIEW(1)),
      Table3(FILMOTECA_TABLE_VIEW(2)),
      Table4(FILMOTECA_TABLE_VIEW(3)),
      Table5(FILMOTECA_TABLE_VIEW(4)),
      Table6(FILMOTECA_TABLE_VIEW(5)),
      Query1(FILMOTECA_QUERY_VIEW(0)),
      Query2(FILMOTECA_QUERY_VIEW(1)),
      Query3(FILMOTECA_QUERY_VIEW(2)),
      Query4(FILMOTECA_QUERY_VIEW(3)),
      DataSource1(Table1.dataSource()),
      DataSource2(Table2.dataSource()),
      DataSource3(Table3.dataSource()),
      DataSource4(Table4.dataSource()),
      DataSource5(Table5.dataSource()),
      DataSource6(Query1.dataSource()),
      DataSource7(Query2.dataSource()),
      DataSource8(Query3.dataSource()),
      DataSource9(Query4.dataSource()),
      DataSource10(Table6.dataSource()) {}

#undef FILMOTECA_TABLE_VIEW
#undef FILMOTECA_QUERY_VIEW

std::vector<RecordView*> Catalogue::views() {
    return {&Table1, &Table2, &Table3, &Table4, &Table5,
            &Table6, &Query1, &Query2, &Query3, &Query4};
}

void Catalogue::closeAll() {
    for (RecordView* view : views()) view->close();
}

}  // namespace catalogue
