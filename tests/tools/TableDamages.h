#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/tools/TableFixture.h"

// The kinds of damage check must name, each done to the table threeRecords() writes.

// Three records of a dBASE IV table with memo (512-byte blocks): NOME C 12, NUM N 4, TEXTO M;
// record 2 has no memo, record 3's memo (two blocks) is the last one in the .DBT.
TableFixture threeRecords();

struct Damage {
    const char* what;
    // Changes the bytes of the .DBF and of the .DBT; an emptied .DBT stands for no memo file.
    std::function<void(const TableFixture&, std::string& dbf, std::string& dbt)> apply;
    const char* fault;  // expected in the message
};

const std::vector<Damage>& tableDamages();

// Test names and failure messages show the description, not the bytes.
inline void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.what; }

// Writes `fixture` at `dbf` (and its .dbt) with `damage` done to it.
void writeDamaged(const TableFixture& fixture, const Damage& damage, const std::string& dbf);

// A test name made of the damage's description.
std::string damageName(const Damage& damage);
