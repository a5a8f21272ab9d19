/*
 * Listens on a loopback port that the system picks and counts arrivals when asked. Nothing accepts
 * in the background: connections wait in the kernel's queue until TakeConnections drains it, and
 * after a failed setup it gives 0.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/loopback_listener.h"

namespace vellis::testing {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

LoopbackListener::LoopbackListener() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) return;
    socket_ = listener;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    // getsockname writes the port that the system chose into address. On a failure here the socket
    // stays in socket_ for the destructor to close.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 64) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    listening_ = true;
}

LoopbackListener::~LoopbackListener() {
    if (socket_ >= 0) close(static_cast<int>(socket_));
}

bool LoopbackListener::ConnectTo(int port) {
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    if (client < 0) return false;
    const sockaddr_in address = Loopback(port);
    // The kernel completes the handshake into the listener's backlog, so this succeeds before
    // anyone calls accept.
    const bool connected = connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(client);
    return connected;
}

int LoopbackListener::TakeConnections() {
    int taken = 0;
    pollfd waiting{static_cast<int>(socket_), POLLIN, 0};
    // The zero timeout makes poll return at once, which ends the loop when the queue is empty.
    while (listening_ && poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN) != 0) {
        const int connection = accept(static_cast<int>(socket_), nullptr, nullptr);
        if (connection < 0) break;
        close(connection);
        ++taken;
    }
    return taken;
}

}  // namespace vellis::testing
