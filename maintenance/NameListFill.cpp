/*
 * Stores each distinct name once in a list table, keeping a set of names already met to spare
 * repeats the filtered reopen that a first meeting costs.
 */
#include "maintenance/NameListFill.h"

#include "catalogue/CatalogueTables.h"
#include "catalogue/TableView.h"
#include "platform/dbase/StringConstant.h"

namespace maintenance {

namespace field = catalogue::tables::field;

NameListFill::NameListFill(catalogue::TableView& list)
    : m_list(list), m_width(std::size_t(list.fieldInfo(field::NOME).length)) {
    m_hold = m_list.holdAgainstOtherWriters();
}

NameListFill::~NameListFill() = default;

bool NameListFill::lookUp(const std::string& name) {
    m_list.close();
    m_list.setFilter(std::string(field::NOME) + " = " + dbase::stringConstant(name));
    m_list.open();
    return !m_list.eof();
}

void NameListFill::add(const std::string& value) {
    if (!(value > " ")) return;
    // Looked up as it will be stored, so a name wider than the list is stored once.
    std::string name = value.size() > m_width ? value.substr(0, m_width) : value;
    // A repeat leaves the condition on an earlier name: after A, B, A it still selects B until
    // finish() looks A up.
    if (m_known.count(name)) {
        m_last = std::move(name);
        m_lastLookedUp = false;
        return;
    }
    if (!lookUp(name)) {
        m_list.append();
        m_list.setFieldText(field::NOME, name);
        m_list.post();
    }
    // Reached only once the name was found or posted, so a throw above leaves it out of m_known.
    m_lastLookedUp = true;
    m_last = name;
    m_known.insert(std::move(name));
}

void NameListFill::finish() {
    if (!m_lastLookedUp) lookUp(m_last);
    m_lastLookedUp = true;
    m_list.flush();
}

}  // namespace maintenance
