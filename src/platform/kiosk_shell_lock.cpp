/*
 * Drives any ShellLock through the fixed call sequences of the login window's load and of the
 * release, and holds the process-wide lock and refresh services. The sequences go only through the
 * interface, so a RecordingShellLock sees exactly these calls in this order. Reordering them
 * changes its recorded list.
 */
#include "kiosk_shell_lock.h"
#include "failure.h"

namespace platform {

void lockShellAtLoad(ShellLock& lock) {
    lock.StartButton_Show_Hide(ShellOff);
    lock.Taskbar_Show_Hide(ShellOff);
    lock.Clock_Show_Hide(ShellOff);
    lock.AltTab1_Enable_Disable(ShellOff);
    // The window handle is 0, so a recording lock notes "AltTab2_Enable_Disable(0, 0)" here.
    lock.AltTab2_Enable_Disable(0, ShellOff);
    lock.TaskManager_Enable_Disable(ShellOff);
    lock.CtrlAltDel_Enable_Disable(ShellOff);
    lock.TaskSwitching_Enable_Disable(ShellOff);
}

void releaseShell(ShellLock& lock) {
    // The release also turns on the desktop and the keys, which the load never turns off, so all
    // ten parts end shown or enabled whatever came before.
    lock.Desktop_Show_Hide(ShellOn);
    lock.StartButton_Show_Hide(ShellOn);
    lock.Taskbar_Show_Hide(ShellOn);
    lock.Clock_Show_Hide(ShellOn);
    lock.Keys_Enable_Disable(ShellOn);
    lock.AltTab1_Enable_Disable(ShellOn);
    lock.AltTab2_Enable_Disable(0, ShellOn);
    lock.TaskSwitching_Enable_Disable(ShellOn);
    lock.TaskManager_Enable_Disable(ShellOn);
    lock.CtrlAltDel_Enable_Disable(ShellOn);
}

// A single part that is hidden or disabled is enough to count as locked. After lockShellAtLoad
// this is true, and after releaseShell it is false.
bool SessionShellLock::locked() const {
    for (bool on : on_)
        if (!on) return true;
    return false;
}

void RecordingShellRefresh::refresh() {
    // A failing refresh throws before counting, so refreshes counts only the calls that succeeded.
    if (fail)
        throw kestrel::Failure(kestrel::failure::Platform, QStringLiteral("The shell could not be refreshed"));
    ++refreshes;
}

namespace {
std::shared_ptr<ShellLock>& currentLock() {
    static std::shared_ptr<ShellLock> l = std::make_shared<SessionShellLock>();
    return l;
}
std::shared_ptr<ShellRefresh>& currentRefresh() {
    static std::shared_ptr<ShellRefresh> r = std::make_shared<SessionShellRefresh>();
    return r;
}
} // namespace

ShellLock& shellLock() { return *currentLock(); }
void installShellLock(std::shared_ptr<ShellLock> lock) {
    // A null lock installs a fresh SessionShellLock, and the parts start all on again.
    currentLock() = lock ? std::move(lock) : std::make_shared<SessionShellLock>();
}
ShellRefresh& shellRefresh() { return *currentRefresh(); }
void installShellRefresh(std::shared_ptr<ShellRefresh> refresh) {
    currentRefresh() = refresh ? std::move(refresh) : std::make_shared<SessionShellRefresh>();
}

} // namespace platform
