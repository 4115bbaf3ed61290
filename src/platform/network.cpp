/*
 * Answers connected from the live interface list on every call, and holds the process-wide network
 * state.
 */
#include "network.h"
#include "settings.h"

#include <QNetworkInterface>

namespace platform {

bool SystemNetworkState::connected() const {
    const bool loopback = settings().boolValue("network/count_loopback", false);
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto f = nic.flags();
        // An interface counts only when it is both up and running and has at least one address.
        // Loopback is skipped unless network/count_loopback is true.
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning)) continue;
        if ((f & QNetworkInterface::IsLoopBack) && !loopback) continue;
        if (!nic.addressEntries().isEmpty()) return true;
    }
    return false;
}

namespace {
std::shared_ptr<NetworkState>& current() {
    static std::shared_ptr<NetworkState> n = std::make_shared<SystemNetworkState>();
    return n;
}
} // namespace

NetworkState& network() { return *current(); }
void installNetwork(std::shared_ptr<NetworkState> n) { current() = std::move(n); }

} // namespace platform
