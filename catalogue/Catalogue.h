#pragma once

#include <string>
#include <vector>

#include "catalogue/QueryView.h"
#include "catalogue/TableView.h"

namespace catalogue {

// The ten record views of the catalogue and their data sources, under their component names,
// with their initial settings (catalogue/CatalogueTables.h). All are constructed closed; the
// start-up opens them. The data sources belong to their views: DataSource1 to DataSource5 for
// Table1 to Table5, DataSource6 to DataSource9 for Query1 to Query4, DataSource10 for Table6.
class Catalogue {
public:
    // `dir`: the data directory every file is named relative to (the catalogue folder the
    // program chose at start).
    explicit Catalogue(const std::string& dir);
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    TableView Table1;  // actor list        "Atores.DBF"
    TableView Table2;  // film table        "Filme.DBF"
    TableView Table3;  // director list     "Diretor.DBF"
    TableView Table4;  // studio list       "Estudio.DBF"
    TableView Table5;  // update stamp      "Atua.dbf"
    TableView Table6;  // country list      "Pais.DBF"
    QueryView Query1;  // actors by name
    QueryView Query2;  // directors by name
    QueryView Query3;  // styles in stored order
    QueryView Query4;  // studios by name

    DataSource& DataSource1;
    DataSource& DataSource2;
    DataSource& DataSource3;
    DataSource& DataSource4;
    DataSource& DataSource5;
    DataSource& DataSource6;
    DataSource& DataSource7;
    DataSource& DataSource8;
    DataSource& DataSource9;
    DataSource& DataSource10;

    // Table1 ... Table6, then Query1 ... Query4.
    std::vector<RecordView*> views();
    // Closes every view without storing anything pending (the program's end).
    void closeAll();
};

}  // namespace catalogue
