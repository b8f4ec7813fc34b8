#pragma once

namespace dbase {

// A calendar day, as a table header's last-update date stores it.
struct Date {
    int year = 1900;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    bool operator==(const Date&) const = default;
};

}  // namespace dbase
