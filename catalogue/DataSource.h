#pragma once

#include <string>
#include <utility>
#include <vector>

namespace catalogue {

class DataLink;
class RecordView;

// Connects bound controls to one record view (DataSource1 ... DataSource10). Every data source
// lets a bound control start editing by itself.
class DataSource {
public:
    DataSource(std::string name, RecordView& view) : m_name(std::move(name)), m_view(view) {}
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    const std::string& name() const { return m_name; }
    RecordView& view() const { return m_view; }

    // Bind in the window's designed control order; notifications run in reverse of it.
    // Binding a link twice keeps its first place; unbinding one that is not bound does nothing.
    void bind(DataLink* link);
    void unbind(DataLink* link);
    // The links in notification order (last bound first).
    std::vector<DataLink*> linksInNotificationOrder() const;
    bool isBound(const DataLink* link) const;

private:
    std::string m_name;
    RecordView& m_view;
    std::vector<DataLink*> m_links;  // in binding order
};

}  // namespace catalogue
