#pragma once

#include <string>

namespace dbase {

// One column of a table, as its field descriptor gives it.
struct FieldInfo {
    std::string name;  // as stored (ASCII), without NUL padding
    char type = 'C';   // dBASE type letter: C N F D L M, and I + O @ B T Y G where the level has them
    int length = 0;    // bytes in the record
    int decimals = 0;

    // N and F (and the binary numeric types I + O Y B-as-double): the views read and write them as numbers.
    bool isNumeric() const;
    // C and M: the views read and write them as text.
    bool isText() const { return type == 'C' || type == 'M'; }
};

}  // namespace dbase
