// The catalogue's ten views: names, sources, data sources and initial settings; emptying a
// table file.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/Catalogue.h"
#include "catalogue/ViewError.h"
#include "tests/catalogue/DbfFixture.h"

namespace {

using catalogue::Catalogue;
using catalogue::TableView;

// Gives each test its own directory of tables and a catalogue over it. The directory is declared
// first because the catalogue is built from its path, and members are destroyed in reverse, so the
// files outlast the views.
class CatalogueTest : public ::testing::Test {
protected:
    fixture::FixtureCatalogue dir;
    Catalogue cat{dir.path()};
};

// Runs one set of checks over a table of expectations, before anything is opened. The rows hold
// references to the catalogue's own members, so the checks read the real views and not copies.
TEST_F(CatalogueTest, TableViewsReadTheirFilesWithTheirInitialFilterSwitch) {
    struct Expected {
        TableView& view;
        const char* name;
        catalogue::DataSource& source;
        const char* sourceName;
        const char* file;
        bool filtered;
    };
    const Expected expected[] = {
        {cat.Table1, "Table1", cat.DataSource1, "DataSource1", "Atores.DBF", true},
        {cat.Table2, "Table2", cat.DataSource2, "DataSource2", "Filme.DBF", true},
        {cat.Table3, "Table3", cat.DataSource3, "DataSource3", "Diretor.DBF", true},
        {cat.Table4, "Table4", cat.DataSource4, "DataSource4", "Estudio.DBF", true},
        {cat.Table5, "Table5", cat.DataSource5, "DataSource5", "Atua.dbf", false},
        {cat.Table6, "Table6", cat.DataSource10, "DataSource10", "Pais.DBF", false},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(e.view.name(), e.name);
        EXPECT_EQ(e.view.fileName(), e.file);
        EXPECT_EQ(e.view.filtered(), e.filtered) << e.name;
        EXPECT_EQ(e.view.filter(), "") << e.name;
        // Compares addresses: the source must lead to this very view, not to one that merely looks
        // alike.
        EXPECT_EQ(&e.source.view(), &e.view) << e.name;
        EXPECT_EQ(e.source.name(), e.sourceName);
        EXPECT_FALSE(e.view.isOpen()) << "constructed closed";
        EXPECT_FALSE(e.view.readOnly());
    }
}

// The statements are compared character by character, so a change of letter case or spacing in one
// fails here.
TEST_F(CatalogueTest, QueriesHaveTheirStatementsAndDataSources) {
    EXPECT_EQ(cat.Query1.sql(), "Select * from atores order by nome");
    EXPECT_EQ(cat.Query2.sql(), "Select * from Diretor order by nome");
    EXPECT_EQ(cat.Query3.sql(), "Select * from Estilo as estilo");
    EXPECT_EQ(cat.Query4.sql(), "Select * from Estudio order by nome");
    EXPECT_EQ(&cat.DataSource6.view(), &cat.Query1);
    EXPECT_EQ(&cat.DataSource7.view(), &cat.Query2);
    EXPECT_EQ(&cat.DataSource8.view(), &cat.Query3);
    EXPECT_EQ(&cat.DataSource9.view(), &cat.Query4);
    EXPECT_EQ(cat.DataSource9.name(), "DataSource9");
}

// Opens the views together, leaves an edit pending on the first film and closes everything at
// once.
TEST_F(CatalogueTest, EveryViewOpensOnTheFixtureAndCloseAllDropsPendingChanges) {
    for (catalogue::RecordView* view : cat.views()) {
        view->open();
        EXPECT_TRUE(view->isOpen()) << view->name();
    }
    cat.Table2.edit();
    cat.Table2.setFieldText("TITULO", "Nosferatu");
    cat.closeAll();
    for (catalogue::RecordView* view : cat.views()) EXPECT_FALSE(view->isOpen()) << view->name();
    // The reopened view reads the file again, so the old title shows that the edit never reached
    // it.
    cat.Table2.open();
    EXPECT_EQ(cat.Table2.fieldText("TITULO"), "Casablanca");
}

// Query1 reads the same file as Table1. Its single row shows that the four fixture actors are gone
// and that only "Ana", posted afterwards, is stored.
TEST_F(CatalogueTest, EmptyingAClosedTableRemovesEveryRecord) {
    cat.Table1.emptyTable();
    cat.Table1.open();
    EXPECT_EQ(cat.Table1.rowCount(), 0);
    cat.Table1.append();
    cat.Table1.setFieldText("NOME", "Ana");
    cat.Table1.post();
    cat.Table1.close();
    cat.Query1.open();
    EXPECT_EQ(cat.Query1.rowCount(), 1) << "the emptied file takes new records";
}

// Covers both ways a file can be in use: first through a separate view, then through the very view
// asked to empty it.
TEST_F(CatalogueTest, EmptyingIsRefusedWhileAnyViewOfTheFileIsOpen) {
    const std::string message =
        "Table1: Não é possível esvaziar a tabela 'Atores.DBF' enquanto ela estiver aberta";
    // The name differs from Table1's "Atores.DBF" only in letter case, so the refusal must
    // recognise both as one file.
    TableView other("Other", "OtherSource", dir.path(), "ATORES.dbf", false);
    other.open();
    try {
        cat.Table1.emptyTable();
        FAIL() << "emptied a file another view reads";
    } catch (const catalogue::ViewError& error) {
        EXPECT_EQ(error.what(), message);
    }
    EXPECT_EQ(other.rowCount(), 4);
    other.close();
    // With the other view closed, the table's own open state is the remaining reason to refuse.
    // The count of four comes from a new read, so the first refusal left the file whole.
    cat.Table1.open();
    EXPECT_THROW(cat.Table1.emptyTable(), catalogue::ViewError);
    EXPECT_EQ(cat.Table1.rowCount(), 4);
}

}  // namespace
