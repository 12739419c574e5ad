/*
 * Moves bytes and at most one wanted descriptor per request over a local stream socket. A stream
 * keeps no message borders, so sending loops until the frame is out, while receiving answers
 * whatever one call brought and leaves the reassembly to its caller. Both retry when a signal
 * interrupts the call.
 */
#include "scan/sandbox/ExtractorChannel.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace VQScan::Extractor {

HRESULT SendFrame(int socket, std::string_view frame, int fd)
{
    std::size_t sent = 0;
    // Cleared after the first successful send, so a frame that goes out in several parts carries
    // the descriptor once; an interrupted call leaves it set for the retry.
    bool fdPending = fd >= 0;
    while (sent < frame.size()) {
        iovec io{const_cast<char*>(frame.data() + sent), frame.size() - sent};
        msghdr msg{};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        if (fdPending) {
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            cmsghdr* cmsg = CMSG_FIRSTHDR(&msg);
            cmsg->cmsg_level = SOL_SOCKET;
            cmsg->cmsg_type = SCM_RIGHTS;
            cmsg->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(cmsg), &fd, sizeof(int));
        }
        const ssize_t n = ::sendmsg(socket, &msg, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return E_FAIL;
        }
        fdPending = false;
        sent += static_cast<std::size_t>(n);
    }
    return S_OK;
}

long ReceiveSome(int socket, std::uint8_t* buffer, std::size_t size, int& fd)
{
    for (;;) {
        iovec io{buffer, size};
        msghdr msg{};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        // Room for more descriptors than a request may carry, so that extra ones arrive here and
        // are closed below.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)] = {};
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(socket, &msg, MSG_CMSG_CLOEXEC);
        if (n < 0 && errno == EINTR)
            continue;
        for (cmsghdr* cmsg = CMSG_FIRSTHDR(&msg); n >= 0 && cmsg != nullptr; cmsg = CMSG_NXTHDR(&msg, cmsg)) {
            if (cmsg->cmsg_level != SOL_SOCKET || cmsg->cmsg_type != SCM_RIGHTS)
                continue;
            const std::size_t count = (cmsg->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (std::size_t i = 0; i < count; ++i) {
                int received = -1;
                std::memcpy(&received, CMSG_DATA(cmsg) + i * sizeof(int), sizeof(int));
                // The caller's fd takes the first descriptor only while it is negative; one kept
                // from an earlier call stays, and the new one is closed.
                if (fd < 0)
                    fd = received;
                else
                    ::close(received);
            }
        }
        return n < 0 ? -1 : static_cast<long>(n);
    }
}

} // namespace VQScan::Extractor
