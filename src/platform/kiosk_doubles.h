/*
 * Constructing one installs six recording or in-memory doubles through the platform install
 * functions. Its public members let a test prime them and read what was asked. Destruction
 * installs null for each of the six.
 */
#pragma once
// Installs a double of every kiosk service for a scope (window tests) and puts
// the production services back when it goes.
#include "kiosk_autostart.h"
#include "kiosk_policy_store.h"
#include "kiosk_power.h"
#include "kiosk_shell_lock.h"
#include "kiosk_single_instance.h"

#include <memory>

namespace platform {

class ScopedKioskDoubles {
public:
    // The members are initialised before this body runs, so every double exists when it is
    // installed.
    ScopedKioskDoubles() {
        installShellLock(shellLock);
        installShellRefresh(shellRefresh);
        installPolicyStore(policies);
        installSingleInstance(instance);
        installAutostart(autostart);
        installPower(power);
    }
    // Scopes do not nest: an inner one's end installs null for all six, not the outer scope's
    // doubles.
    ~ScopedKioskDoubles() {
        installShellLock(nullptr);
        installShellRefresh(nullptr);
        installPolicyStore(nullptr);
        installSingleInstance(nullptr);
        installAutostart(nullptr);
        installPower(nullptr);
    }
    // A copy would share the doubles and install null when it ended, while the other scope is
    // still alive.
    ScopedKioskDoubles(const ScopedKioskDoubles&) = delete;
    ScopedKioskDoubles& operator=(const ScopedKioskDoubles&) = delete;

    std::shared_ptr<RecordingShellLock> shellLock = std::make_shared<RecordingShellLock>();
    std::shared_ptr<RecordingShellRefresh> shellRefresh = std::make_shared<RecordingShellRefresh>();
    std::shared_ptr<MemoryPolicyStore> policies = std::make_shared<MemoryPolicyStore>();
    std::shared_ptr<FakeSingleInstance> instance = std::make_shared<FakeSingleInstance>();
    std::shared_ptr<RecordingAutostart> autostart = std::make_shared<RecordingAutostart>();
    std::shared_ptr<RecordingPowerControl> power = std::make_shared<RecordingPowerControl>();
};

} // namespace platform
