#pragma once
// The policy values of the kiosk lock-down: twelve whole numbers that stand
// for the Windows policies of the terminal PC (no Run command, no task manager,
// hidden drives, and so on). They outlive the program and are changed only by
// the enrolment and the Windows-settings window. The login's kiosk test reads
// the Run policy.
//
// Production keeps them in a text file, one "key path=value" line each (path
// from the setting kiosk/policy_file; default "Kestrel/policies" under the
// user's configuration folder). A value that was never written is absent,
// which is not the same as 0.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

enum class Policy {
    NoRun,
    DisableTaskMgr,
    DisableRegistryTools,
    Restrict_Run,
    DisableConfig,
    DisableSR,
    NoDrives,
    NoViewOnDrive,
    NoDriveTypeAutoRun,
    NoFind,
    NoSMConfigurePrograms,
    WriteProtect,
};

// All twelve, in the order of the table above.
QList<Policy> allPolicies();
// The key path and value name, as the program writes it (for example
// "HKLM\Software\Microsoft\Windows\CurrentVersion\Policies\Explorer\NoRun").
QString policyPath(Policy p);

class PolicyStore {
public:
    virtual ~PolicyStore() = default;
    // The value, or nothing when it was never written. Fails (kestrel::Failure)
    // when the store cannot be read.
    virtual std::optional<std::int32_t> value(Policy p) const = 0;
    // Writes one value at once. A refused write fails (kestrel::Failure, a
    // number of 0 or below); the values written before it stay.
    virtual void write(Policy p, std::int32_t v) = 0;

    // The value that must be there: an absent value fails (kestrel::Failure,
    // a negative number), as reading a missing registry value does.
    std::int32_t read(Policy p) const;
};

class FilePolicyStore : public PolicyStore {
public:
    explicit FilePolicyStore(QString path);
    // kiosk/policy_file, or the default under the user's configuration folder.
    static QString configuredPath();

    std::optional<std::int32_t> value(Policy p) const override;
    void write(Policy p, std::int32_t v) override;
    const QString& path() const { return path_; }

private:
    QString path_;
};

// Values in memory; writes of the policies in `refuse` fail.
class MemoryPolicyStore : public PolicyStore {
public:
    std::optional<std::int32_t> value(Policy p) const override;
    void write(Policy p, std::int32_t v) override;

    QHash<Policy, std::int32_t> values;
    QList<Policy> refuse;
    QList<QPair<Policy, std::int32_t>> writes; // every accepted write, in order
};

// The enrolment's writes, in order: NoRun 1, DisableTaskMgr 1, Restrict_Run 1,
// DisableConfig 1, DisableSR 1, NoDrives 4, NoViewOnDrive 4,
// NoDriveTypeAutoRun 28, NoSMConfigurePrograms 1, WriteProtect 1.
QList<QPair<Policy, std::int32_t>> enrolmentPolicyWrites();
// Writes them in order; a refused write fails and the later ones are not written.
void writeEnrolmentPolicies(PolicyStore& store);

// The ten boxes of the Windows-settings window.
struct WindowSettingBoxes {
    bool run = true;            // "Run"
    bool taskmanager = true;    // "Taskmanager"
    bool regedit = true;        // "Regedit"
    bool groupEdit = true;      // "GroupEdit"
    bool systemRestore = true;  // "System Restore"
    bool noDrive = true;        // "No Drive"
    bool noViewDrive = true;    // "NoView Drive"
    bool usbAutorun = true;     // "Usb Autorun"
    bool search = true;         // "Search"
    bool noCopyToUsb = true;    // "No Copy To Usb"
};
// What "UPDATE" writes for the boxes, in order; every value on every click.
QList<QPair<Policy, std::int32_t>> windowSettingWrites(const WindowSettingBoxes& boxes);
void writeWindowSettings(PolicyStore& store, const WindowSettingBoxes& boxes);

// The login's kiosk test: false when the Run policy reads 0 (the lock is
// open); any other value lets the login go on. An absent value fails.
bool kioskLockOn(const PolicyStore& store);

// The process-wide store (the file of kiosk/policy_file until another is installed).
PolicyStore& policyStore();
void installPolicyStore(std::shared_ptr<PolicyStore> store);

} // namespace platform
