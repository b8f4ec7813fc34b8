#pragma once

#include <string>
#include <vector>

#include "platform/dbase/Table.h"

// Comparing our reading of a table with python3-dbfread's, value by value.
namespace dbtest {

// dbfread's live records of `path`, each value normalised to our Record text form in UTF-8
// ("" for blanks, numbers as decimal text, dates YYYYMMDD); binary fields come back as "\x01"
// so they are left out of comparisons. `encoding` is the Python codec to decode texts with.
std::vector<std::vector<std::string>> dbfreadRecords(const std::string& path,
                                                     const std::string& encoding);

// python3-dbf's reading of every record of `path`, deleted ones included: the first value of
// each row is "*" for a deleted record and "" for a live one, then the values as above.
std::vector<std::vector<std::string>> dbfRecords(const std::string& path);

// Our live records of `table`, texts in UTF-8.
std::vector<std::vector<std::string>> engineRecords(dbase::Table& table);

// Compares the two, numbers by value; adds a test failure per difference (at most a few).
void expectSameRecords(const std::vector<std::vector<std::string>>& ours,
                       const std::vector<std::vector<std::string>>& theirs,
                       const std::string& what);

}  // namespace dbtest
