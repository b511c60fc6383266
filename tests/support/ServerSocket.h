// Looks at a running server's own end of one of our loopback connections: its descriptor is
// borrowed through a pidfd, so a test sees the socket options the server really set.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace server_socket {

// A loopback connection to `port` that has had one whole request answered, so that the server
// has accepted it and keeps it open; -1 when it cannot connect.
inline int ConnectAndAsk(int port, const std::string& request) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    (void)!::write(s, request.data(), request.size());
    std::string head;
    char ch;
    while (head.find("\r\n\r\n") == std::string::npos && ::read(s, &ch, 1) == 1)
        head += ch;
    return s;
}

// Whether the server `pid` holds the far end of `client` with TCP_NODELAY on (false too when it
// holds no such end); nullopt only when this machine lets no process borrow another's
// descriptors (no pidfd_getfd, or not permitted).
inline std::optional<bool> PeerNoDelay(pid_t pid, int client) {
    sockaddr_in mine{};
    socklen_t len = sizeof mine;
    if (::getsockname(client, reinterpret_cast<sockaddr*>(&mine), &len) != 0) return std::nullopt;
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) return std::nullopt;
    std::optional<bool> found;
    bool borrowed = false;
    std::error_code ec;
    for (const auto& e :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        int theirs = std::atoi(e.path().filename().c_str());
        int fd = static_cast<int>(::syscall(SYS_pidfd_getfd, pidfd, theirs, 0));
        if (fd < 0) continue;
        borrowed = true;
        sockaddr_in peer{};
        socklen_t plen = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &plen) == 0 &&
            peer.sin_family == AF_INET && peer.sin_port == mine.sin_port &&
            peer.sin_addr.s_addr == mine.sin_addr.s_addr) {
            int on = 0;
            socklen_t olen = sizeof on;
            if (::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &olen) == 0) found = on != 0;
        }
        ::close(fd);
        if (found) break;
    }
    ::close(pidfd);
    if (!borrowed) return std::nullopt;
    return found.value_or(false);
}

} // namespace server_socket
