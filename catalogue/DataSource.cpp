/*
 * Keeps the bound links in binding order without duplicates and hands out a reversed copy, so a
 * caller can walk it while links are bound or unbound.
 */
#include "catalogue/DataSource.h"

#include <algorithm>

namespace catalogue {

void DataSource::bind(DataLink* link) {
    if (link != nullptr && !isBound(link)) m_links.push_back(link);
}

void DataSource::unbind(DataLink* link) { std::erase(m_links, link); }

std::vector<DataLink*> DataSource::linksInNotificationOrder() const {
    return std::vector<DataLink*>(m_links.rbegin(), m_links.rend());
}

bool DataSource::isBound(const DataLink* link) const {
    return std::find(m_links.begin(), m_links.end(), link) != m_links.end();
}

}  // namespace catalogue
