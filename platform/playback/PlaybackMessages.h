#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace playback::messages {

// The messages between a player and its helper process, one to a datagram of a
// SOCK_SEQPACKET socket: a kind byte, then fixed-size fields in the machine's own byte order
// (both ends are the same build), then, for the kinds that carry one, a text that runs to the
// end of the datagram (a file name as bytes, an error text).
enum class Kind : std::uint8_t {
    // To the helper.
    Open = 1,       // u64 session, u8 fake audio, u32 timeout ms, file name
    PauseAt,        // i64 position ms
    RewindIfAtEnd,  //
    Start,          //
    Pause,          // u64 request, u32 timeout ms
    Position,       // u64 request
    Close,          //
    // From the helper: replies, each naming its request (an Open's is its session).
    Opened = 64,  // u64 session, u8 has video, u32 width, u32 height
    OpenFailed,   // u64 session, error text
    Paused,       // u64 request
    PositionIs,   // u64 request, i64 position ms
    // From the helper: what happened while playing. `starts` counts the session's Start
    // messages the helper had taken when it happened.
    EndOfStream,  // u64 session, u64 starts
    PlayError,    // u64 session, u64 starts, error text
    Frame,        // u64 session, u32 width, u32 height, u32 stride; the pixels (RGBx) in a memfd
};

// The helper's end of the socket, in the helper process.
constexpr int kHelperSocket = 3;
// Larger than any datagram: a file name or an error text is far shorter.
constexpr std::size_t kMaxMessage = 64 * 1024;

class Writer {
public:
    explicit Writer(Kind kind) { m_bytes.push_back(static_cast<char>(kind)); }
    Writer& u8(std::uint8_t value) { return put(value); }
    Writer& u32(std::uint32_t value) { return put(value); }
    Writer& u64(std::uint64_t value) { return put(value); }
    Writer& i64(std::int64_t value) { return put(value); }
    Writer& text(const std::string& value) {
        m_bytes += value;
        return *this;
    }
    const std::string& bytes() const { return m_bytes; }

private:
    template <typename T>
    Writer& put(T value) {
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    std::string m_bytes;
};

// Reads the fields in the order they were written; a datagram too short for them reads as
// zeros and makes ok() false.
class Reader {
public:
    Reader(const char* data, std::size_t size) : m_data(data), m_size(size) {}
    explicit Reader(const std::string& bytes) : Reader(bytes.data(), bytes.size()) {}

    std::optional<Kind> kind() const {
        if (m_size == 0) return std::nullopt;
        return static_cast<Kind>(static_cast<std::uint8_t>(m_data[0]));
    }
    std::uint8_t u8() { return get<std::uint8_t>(); }
    std::uint32_t u32() { return get<std::uint32_t>(); }
    std::uint64_t u64() { return get<std::uint64_t>(); }
    std::int64_t i64() { return get<std::int64_t>(); }
    std::string text() {
        std::string rest(m_data + m_offset, m_size - m_offset);
        m_offset = m_size;
        return rest;
    }
    bool ok() const { return m_ok; }

private:
    template <typename T>
    T get() {
        T value{};
        if (m_offset + sizeof value > m_size) {
            m_ok = false;
            return value;
        }
        std::memcpy(&value, m_data + m_offset, sizeof value);
        m_offset += sizeof value;
        return value;
    }
    const char* m_data;
    std::size_t m_size;
    std::size_t m_offset = 1;  // past the kind
    bool m_ok = true;
};

// Sends one datagram, with `fd` passed along when it is not -1. False when the peer is gone.
// Never raises SIGPIPE.
bool sendMessage(int socket, const Writer& message, int fd = -1);
// Receives one datagram into `buffer` (resized to it); a descriptor passed along comes in
// `fd` (close-on-exec), else -1. False at the end of the stream or on an error, and, when
// `wait` is false, when no datagram is there yet.
bool receiveMessage(int socket, std::string& buffer, int& fd, bool wait = true);

}  // namespace playback::messages
