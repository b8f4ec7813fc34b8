#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace dbase {

// The bytes of a table's records, one block of memory. Unlike a std::string it can grow
// without writing its new bytes first (setSize), so a table's records are read straight into
// it: filling tens of megabytes with zeros only to overwrite them at once costs as much as the
// read itself.
class RecordBuffer {
public:
    char* data() { return m_bytes.get(); }
    const char* data() const { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }

    // Room for `capacity` bytes; the first size() stay.
    void reserve(std::size_t capacity) {
        if (capacity <= m_capacity) return;
        std::unique_ptr<char[]> bytes(new char[capacity]);  // left unwritten on purpose
        if (m_size) std::memcpy(bytes.get(), m_bytes.get(), m_size);
        m_bytes = std::move(bytes);
        m_capacity = capacity;
    }
    // REQUIRES: size <= capacity(). Bytes past the old size hold whatever was there: the
    // caller writes them before anyone reads them.
    void setSize(std::size_t size) { m_size = size; }

    void append(std::string_view bytes) {
        if (m_size + bytes.size() > m_capacity)
            reserve(std::max(m_size + bytes.size(), m_capacity + m_capacity / 2));
        std::memcpy(m_bytes.get() + m_size, bytes.data(), bytes.size());
        m_size += bytes.size();
    }
    // REQUIRES: at + bytes.size() <= size().
    void overwrite(std::size_t at, std::string_view bytes) {
        std::memcpy(m_bytes.get() + at, bytes.data(), bytes.size());
    }

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

}  // namespace dbase
