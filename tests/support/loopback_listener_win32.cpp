/*
 * Counts connections to a loopback port with Winsock, which the constructor and ConnectTo both
 * start before their first socket call. Arrivals wait in the listen queue until TakeConnections
 * accepts and closes them, so no thread runs in between.
 */
#include <winsock2.h>

#include "tests/support/loopback_listener.h"

namespace vellis::testing {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Winsock for the life of the process's listeners and clients.
bool StartWinsock() {
    // The static runs WSAStartup once, on the first call, and keeps its result: after a failure,
    // later calls give false without another try.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

}  // namespace

LoopbackListener::LoopbackListener() {
    if (!StartWinsock()) return;
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET) return;
    socket_ = static_cast<std::intptr_t>(listener);
    sockaddr_in address = Loopback(0);
    int length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 64) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The socket already belongs to socket_, so the destructor closes it, while listening_
        // stays false.
        return;
    }
    port_ = ntohs(address.sin_port);
    listening_ = true;
}

LoopbackListener::~LoopbackListener() {
    if (socket_ != -1) closesocket(static_cast<SOCKET>(socket_));
}

bool LoopbackListener::ConnectTo(int port) {
    if (!StartWinsock()) return false;
    const SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (client == INVALID_SOCKET) return false;
    const sockaddr_in address = Loopback(port);
    const bool connected = connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    closesocket(client);
    return connected;
}

int LoopbackListener::TakeConnections() {
    int taken = 0;
    const SOCKET listener = static_cast<SOCKET>(socket_);
    while (listening_) {
        // select overwrites the set with the sockets that are ready, so each pass fills it again.
        fd_set waiting;
        FD_ZERO(&waiting);
        FD_SET(listener, &waiting);
        timeval now = {0, 0};
        // Winsock ignores the first argument. The zero timeval makes this a poll; a null pointer
        // would wait for a connection.
        if (select(0, &waiting, nullptr, nullptr, &now) != 1) break;
        const SOCKET connection = accept(listener, nullptr, nullptr);
        if (connection == INVALID_SOCKET) break;
        closesocket(connection);
        ++taken;
    }
    return taken;
}

}  // namespace vellis::testing
