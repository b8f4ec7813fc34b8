/*
 * Moves one message per call between player and helper, with at most one descriptor handed over
 * beside the bytes. Sending leaves the caller's descriptor open, since the kernel gives the peer a
 * duplicate. After a successful receive the caller owns the descriptor and must close it.
 */
#include "platform/playback/PlaybackMessages.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace playback::messages {

bool sendMessage(int socket, const Writer& message, int fd) {
    iovec data{const_cast<char*>(message.bytes().data()), message.bytes().size()};
    msghdr header{};
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (fd != -1) {
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        cmsghdr* rights = CMSG_FIRSTHDR(&header);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        // CMSG_LEN leaves out the trailing padding that CMSG_SPACE counts in the buffer size.
        rights->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(rights), &fd, sizeof fd);
    }
    for (;;) {
        if (sendmsg(socket, &header, MSG_NOSIGNAL) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

bool receiveMessage(int socket, std::string& buffer, int& fd, bool wait) {
    fd = -1;
    buffer.resize(kMaxMessage);
    iovec data{buffer.data(), buffer.size()};
    msghdr header{};
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t received = -1;
    do {
        received = recvmsg(socket, &header, MSG_CMSG_CLOEXEC | (wait ? 0 : MSG_DONTWAIT));
    } while (received < 0 && errno == EINTR);
    // A failed recvmsg leaves nothing valid in the control buffer, hence the check on received.
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); received >= 0 && c; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        // With 4-byte ints, a cmsg_len of CMSG_LEN(8) gives 2 descriptors.
        const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int passed = -1;
            std::memcpy(&passed, CMSG_DATA(c) + i * sizeof(int), sizeof passed);
            // Extras are already open in this process, so dropping them unclosed would leak them.
            if (fd == -1)
                fd = passed;
            else
                close(passed);
        }
    }
    // Zero means end of stream: a Writer's message holds at least its kind byte.
    if (received <= 0) {
        if (fd != -1) close(fd);
        fd = -1;
        return false;
    }
    buffer.resize(static_cast<std::size_t>(received));
    return true;
}

}  // namespace playback::messages
