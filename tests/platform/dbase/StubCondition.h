/*
 * Stands in for a parsed condition that compares one field with one constant. bind looks up the
 * field's position once and returns a BoundEquality, which then answers for each record through
 * the fieldValue callback. The asEquality flag is handed on to it and changes only what
 * singleEquality reports, never what matches answers, so both ways of selecting can be checked
 * against the same result.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/dbase/Condition.h"
#include "platform/dbase/DbfError.h"

// A condition "FIELD = 'value'" for the table's own tests, independent of the condition
// parser. With `asEquality` false it hides its shape, so the table must scan.
class StubEquality : public dbase::Condition {
public:
    StubEquality(std::string field, std::string value, bool asEquality)
        : m_field(std::move(field)),
          m_value(std::move(value)),
          m_asEquality(asEquality),
          m_text(m_field + " = '" + m_value + "'") {}

    const std::string& text() const override { return m_text; }

    // The name must be spelled exactly as in the table, case included; the first field that fits
    // is taken.
    std::unique_ptr<Bound> bind(const std::vector<dbase::FieldInfo>& fields) const override {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].name == m_field)
                return std::make_unique<BoundEquality>(static_cast<int>(i), m_value, m_asEquality);
        }
        throw dbase::DbfError("Campo não encontrado: " + m_field);
    }

private:
    // Keeps its own copy of the value, so it does not depend on the condition that made it.
    class BoundEquality : public Bound {
    public:
        BoundEquality(int field, std::string value, bool asEquality)
            : m_field(field), m_value(std::move(value)), m_asEquality(asEquality) {}
        bool matches(const std::function<std::string_view(int)>& fieldValue) const override {
            return fieldValue(m_field) == m_value;
        }
        std::optional<std::pair<int, std::string>> singleEquality() const override {
            if (!m_asEquality) return std::nullopt;
            return std::make_pair(m_field, m_value);
        }

    private:
        int m_field;
        std::string m_value;
        bool m_asEquality;
    };

    std::string m_field, m_value;
    bool m_asEquality;
    // Must stay declared after m_field and m_value: members are initialised in declaration order,
    // and this text is built from those two.
    std::string m_text;
};
