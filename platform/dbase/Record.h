#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dbase {

// One record's values, one per field in field order, each as text in Windows-1252:
//   C, M     the text without trailing pad blanks (M: the whole memo text, "" when none);
//   N, F     the number as stored, without pad blanks ("" when blank, which reads as 0);
//   D        "YYYYMMDD", or "" when blank;
//   L        "T" or "F", or "" when unknown;
//   I + O Y  the number in plain decimal text; @ and T as "YYYYMMDD HH:MM:SS";
//   B G      (binary memo kinds) "" (read-only as far as the views go).
// Writes take the same forms; the table converts the code page, pads, and formats numbers
// into the field's width, refusing (DbfError) what does not fit instead of storing '*'.
struct Record {
    std::vector<std::string> values;
    bool deleted = false;
};

// The same values as views, for a reader of many records (a walk over a whole table): no
// string is made per value. Values that need no conversion point into the engine's own copy of
// the record; the others (converted texts, memo texts) into buffers that the RecordFields keeps
// and reuses from one record to the next.
// The views stay valid until the next read into the same RecordFields, and until the table is
// written, refreshed or closed.
class RecordFields {
public:
    std::vector<std::string_view> values;
    bool deleted = false;

    // A copy that owns its values.
    Record record() const {
        Record r;
        r.values.assign(values.begin(), values.end());
        r.deleted = deleted;
        return r;
    }
    // For the table that fills it: room for `fields` values and their buffers, made before
    // any value points into a buffer (a buffer that moved would leave its view behind).
    void resize(std::size_t fields) {
        values.resize(fields);
        m_scratch.resize(fields);
    }
    // Buffer i, REQUIRES: i < the size given to resize.
    std::string& scratch(std::size_t i) { return m_scratch[i]; }

private:
    std::vector<std::string> m_scratch;
};

}  // namespace dbase
