#include "platform/dbase/FieldInfo.h"

namespace dbase {

bool FieldInfo::isNumeric() const {
    switch (type) {
        case 'N':
        case 'F':
        case 'I':
        case '+':
        case 'O':
        case 'Y':
            return true;
        case 'B':
            // Visual FoxPro's double; dBASE's B is a binary memo (10-byte block number).
            return length == 8;
        default:
            return false;
    }
}

}  // namespace dbase
