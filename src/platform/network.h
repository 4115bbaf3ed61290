#pragma once
// Whether the machine has a network connection, as the classic
// InternetGetConnectedState answers it.
#include <memory>

namespace platform {

class NetworkState {
public:
    virtual ~NetworkState() = default;
    virtual bool connected() const = 0;
};

// Connected when an interface other than loopback is up and running with an
// address; the setting network/count_loopback makes loopback count too (the
// demo and the tests run against a server on this machine).
class SystemNetworkState : public NetworkState {
public:
    bool connected() const override;
};

class FixedNetworkState : public NetworkState {
public:
    explicit FixedNetworkState(bool up) : up_(up) {}
    bool connected() const override { return up_; }
    void set(bool up) { up_ = up; }

private:
    bool up_;
};

NetworkState& network();
void installNetwork(std::shared_ptr<NetworkState> n);

} // namespace platform
