// A TCP listener on the loopback address, for tests that prove that nothing
// connects to it: every connection attempt is counted, accepted or not.
#pragma once

#include <cstdint>

namespace vellis::testing {

class LoopbackListener {
public:
    LoopbackListener();  // on a port the system picks
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool listening() const { return listening_; }
    int port() const { return port_; }

    // Connects to it as a client would and goes, to show that it counts.
    static bool ConnectTo(int port);

    // The connections made since the last call, taken and closed.
    int TakeConnections();

private:
    std::intptr_t socket_ = -1;
    int port_ = 0;
    bool listening_ = false;
};

}  // namespace vellis::testing
