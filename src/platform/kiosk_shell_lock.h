#pragma once
// The shell lock of the kiosk: ten procedures that hide or show the start
// button, the task bar, its clock and the desktop, and disable or enable the
// keys, Alt-Tab (two ways), task switching, the task manager and
// Ctrl-Alt-Del. Each takes a 32-bit flag: true (-1) shows or enables, false
// (0) hides or disables; the second Alt-Tab procedure takes a window handle
// first (the program passes 0). No procedure returns anything.
//
// On Linux the desktop itself is locked by the kiosk session (the terminal
// runs alone under a kiosk compositor such as cage, with no panel, no task
// switcher and no other program), so the production lock keeps the state the
// program asked for and changes nothing else.
//
// Also here: the refresh of the shell after the policy values change.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace platform {

class ShellLock {
public:
    virtual ~ShellLock() = default;
    virtual void Desktop_Show_Hide(std::int32_t flag) = 0;
    virtual void StartButton_Show_Hide(std::int32_t flag) = 0;
    virtual void Taskbar_Show_Hide(std::int32_t flag) = 0;
    virtual void Clock_Show_Hide(std::int32_t flag) = 0;
    virtual void Keys_Enable_Disable(std::int32_t flag) = 0;
    virtual void AltTab1_Enable_Disable(std::int32_t flag) = 0;
    virtual void AltTab2_Enable_Disable(std::int32_t windowHandle, std::int32_t flag) = 0;
    virtual void TaskManager_Enable_Disable(std::int32_t flag) = 0;
    virtual void CtrlAltDel_Enable_Disable(std::int32_t flag) = 0;
    virtual void TaskSwitching_Enable_Disable(std::int32_t flag) = 0;
};

// The flags of the lock procedures.
constexpr std::int32_t ShellOn = -1;  // show / enable
constexpr std::int32_t ShellOff = 0;  // hide / disable

// The login window's load: hides the start button, the task bar and its clock
// and disables Alt-Tab (both ways), the task manager, Ctrl-Alt-Del and task
// switching, in that order. The desktop and the keys are left alone.
void lockShellAtLoad(ShellLock& lock);
// The program's exit and the login window's unload: shows and enables all ten,
// the desktop and the keys too.
void releaseShell(ShellLock& lock);
inline void releaseShellAtExit(ShellLock& lock) { releaseShell(lock); }
inline void releaseShellAtUnload(ShellLock& lock) { releaseShell(lock); }

// Keeps what the program asked for; the kiosk session does the locking.
class SessionShellLock : public ShellLock {
public:
    enum Part { Desktop, StartButton, Taskbar, Clock, Keys, AltTab1, AltTab2, TaskManager, CtrlAltDel,
                TaskSwitching, PartCount };

    void Desktop_Show_Hide(std::int32_t flag) override { set(Desktop, flag); }
    void StartButton_Show_Hide(std::int32_t flag) override { set(StartButton, flag); }
    void Taskbar_Show_Hide(std::int32_t flag) override { set(Taskbar, flag); }
    void Clock_Show_Hide(std::int32_t flag) override { set(Clock, flag); }
    void Keys_Enable_Disable(std::int32_t flag) override { set(Keys, flag); }
    void AltTab1_Enable_Disable(std::int32_t flag) override { set(AltTab1, flag); }
    void AltTab2_Enable_Disable(std::int32_t, std::int32_t flag) override { set(AltTab2, flag); }
    void TaskManager_Enable_Disable(std::int32_t flag) override { set(TaskManager, flag); }
    void CtrlAltDel_Enable_Disable(std::int32_t flag) override { set(CtrlAltDel, flag); }
    void TaskSwitching_Enable_Disable(std::int32_t flag) override { set(TaskSwitching, flag); }

    // True when the part is shown or enabled (all are at the start).
    bool isOn(Part p) const { return on_[p]; }
    // True while any part is hidden or disabled.
    bool locked() const;

private:
    void set(Part p, std::int32_t flag) { on_[p] = flag != 0; }
    bool on_[PartCount] = {true, true, true, true, true, true, true, true, true, true};
};

// Records every call as "Name(flag)" or "AltTab2_Enable_Disable(handle, flag)".
class RecordingShellLock : public ShellLock {
public:
    void Desktop_Show_Hide(std::int32_t flag) override { note("Desktop_Show_Hide", flag); }
    void StartButton_Show_Hide(std::int32_t flag) override { note("StartButton_Show_Hide", flag); }
    void Taskbar_Show_Hide(std::int32_t flag) override { note("Taskbar_Show_Hide", flag); }
    void Clock_Show_Hide(std::int32_t flag) override { note("Clock_Show_Hide", flag); }
    void Keys_Enable_Disable(std::int32_t flag) override { note("Keys_Enable_Disable", flag); }
    void AltTab1_Enable_Disable(std::int32_t flag) override { note("AltTab1_Enable_Disable", flag); }
    void AltTab2_Enable_Disable(std::int32_t handle, std::int32_t flag) override {
        calls.append(QStringLiteral("AltTab2_Enable_Disable(%1, %2)").arg(handle).arg(flag));
    }
    void TaskManager_Enable_Disable(std::int32_t flag) override { note("TaskManager_Enable_Disable", flag); }
    void CtrlAltDel_Enable_Disable(std::int32_t flag) override { note("CtrlAltDel_Enable_Disable", flag); }
    void TaskSwitching_Enable_Disable(std::int32_t flag) override { note("TaskSwitching_Enable_Disable", flag); }

    QStringList calls;

private:
    void note(const char* name, std::int32_t flag) {
        calls.append(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(flag));
    }
};

// Makes the shell read the policy values again (the "REFRESH" of the
// Windows-settings window). It never ends any program: under the kiosk session
// there is no desktop shell to restart, so the production refresh only counts
// the request.
class ShellRefresh {
public:
    virtual ~ShellRefresh() = default;
    virtual void refresh() = 0;
};

class SessionShellRefresh : public ShellRefresh {
public:
    void refresh() override { ++requests_; }
    int requests() const { return requests_; }

private:
    int requests_ = 0;
};

// Counts the refreshes; fails (kestrel::Failure) on request.
class RecordingShellRefresh : public ShellRefresh {
public:
    void refresh() override;
    int refreshes = 0;
    bool fail = false;
};

// The process-wide services (production ones until others are installed).
ShellLock& shellLock();
void installShellLock(std::shared_ptr<ShellLock> lock);
ShellRefresh& shellRefresh();
void installShellRefresh(std::shared_ptr<ShellRefresh> refresh);

} // namespace platform
