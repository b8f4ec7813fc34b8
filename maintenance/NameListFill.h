#pragma once

#include <memory>
#include <string>
#include <unordered_set>

#include "platform/dbase/Table.h"

namespace catalogue {
class TableView;
}

namespace maintenance {

// One name list being refilled by the rebuild: a name goes in when a lookup of it finds none,
// as stored (cut to the list's width).
//
// While it fills, the list is held against every other writer (dbase::Table::Hold), so its
// records are those it held when the hold was taken plus the ones this fill appended, and
// nothing removes one. A name this fill has looked up or stored before is therefore known to be
// there, and its lookup would find it: it is not made again. Every other name is looked up
// afresh (close, condition NOME = 'name', open, end flag), so it sees every record of the file.
// finish() makes the lookup of the last name if it was not made, so the list ends with the
// condition of the last lookup applied, as if every lookup had been made.
//
// REQUIRES: the list is open and empty of pending changes; it outlives the fill.
class NameListFill {
public:
    explicit NameListFill(catalogue::TableView& list);
    ~NameListFill();
    NameListFill(const NameListFill&) = delete;
    NameListFill& operator=(const NameListFill&) = delete;

    // Values not greater than a single blank, byte by byte (empty, a blank alone, a control
    // character first), are not names and are skipped.
    void add(const std::string& value);
    // The last lookup's condition in force, and what was written on the disk.
    void finish();

private:
    // Looks `name` up afresh; true when the list holds it.
    bool lookUp(const std::string& name);

    catalogue::TableView& m_list;
    std::size_t m_width;
    std::unique_ptr<dbase::Table::Hold> m_hold;
    std::unordered_set<std::string> m_known;
    std::string m_last;
    bool m_lastLookedUp = true;
};

}  // namespace maintenance
