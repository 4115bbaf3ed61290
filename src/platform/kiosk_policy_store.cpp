/*
 * Kiosk policies are named by registry-style value paths and held as 32-bit numbers.
 * FilePolicyStore keeps them as "path=value" lines in a text file, rereading it on every lookup
 * and rewriting it whole on every write. MemoryPolicyStore keeps a map plus a log of writes for
 * tests. The enrolment and the Windows-settings window turn a fixed list or the ticked boxes into
 * writes, and the process-wide store finds the file from the settings at each call.
 */
#include "kiosk_policy_store.h"
#include "failure.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

using kestrel::Failure;

// The twelve policies that policyPath names.
QList<Policy> allPolicies() {
    return {Policy::NoRun,         Policy::DisableTaskMgr, Policy::DisableRegistryTools,
            Policy::Restrict_Run,  Policy::DisableConfig,  Policy::DisableSR,
            Policy::NoDrives,      Policy::NoViewOnDrive,  Policy::NoDriveTypeAutoRun,
            Policy::NoFind,        Policy::NoSMConfigurePrograms, Policy::WriteProtect};
}

// The hive and the letter case differ between entries. Lookups go through normalisedKey, so this
// spelling shows only in written lines and messages.
QString policyPath(Policy p) {
    switch (p) {
    case Policy::NoRun: return QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\NoRun");
    case Policy::DisableTaskMgr: return QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\DisableTaskMgr");
    case Policy::DisableRegistryTools: return QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\DisableRegistryTools");
    case Policy::Restrict_Run: return QStringLiteral("HKLM\\Software\\Policies\\Microsoft\\MMC\\{8FC0B734-A0E1-11D1-A7D3-0000F87571E3}\\Restrict_Run");
    case Policy::DisableConfig: return QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows NT\\SystemRestore\\DisableConfig");
    case Policy::DisableSR: return QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Policies\\Microsoft\\Windows NT\\SystemRestore\\DisableSR");
    case Policy::NoDrives: return QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\NoDrives");
    case Policy::NoViewOnDrive: return QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\NoViewOnDrive");
    case Policy::NoDriveTypeAutoRun: return QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\NoDriveTypeAutoRun");
    case Policy::NoFind: return QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\NoFind");
    case Policy::NoSMConfigurePrograms: return QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\NoSMConfigurePrograms");
    case Policy::WriteProtect: return QStringLiteral("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\StorageDevicePolicies\\WriteProtect");
    }
    // Empty for a value outside the switch.
    return {};
}

// Unlike value, this treats an unset policy as a failure, not an empty answer.
std::int32_t PolicyStore::read(Policy p) const {
    const auto v = value(p);
    if (!v)
        throw Failure(kestrel::failure::Platform,
                      QStringLiteral("Policy value \"%1\" is not set").arg(policyPath(p)));
    return *v;
}

// ---- the file -------------------------------------------------------------

namespace {

// Registry paths match regardless of case, and both names of the hive are one.
QString normalisedKey(const QString& path) {
    QString k = path.trimmed();
    const QString longHive = QStringLiteral("HKEY_LOCAL_MACHINE\\");
    // Example: "HKEY_LOCAL_MACHINE\SOFTWARE\X" and " hklm\Software\x" both become
    // "hklm\software\x".
    if (k.startsWith(longHive, Qt::CaseInsensitive)) k = QStringLiteral("HKLM\\") + k.mid(longHive.size());
    return k.toLower();
}

// The file's lines, or none when there is no file yet.
QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Failure(kestrel::failure::Platform,
                      QStringLiteral("Policy file %1 cannot be read: %2").arg(path, f.errorString()));
    // A final newline leaves an empty last element; value skips it and write trims it.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

} // namespace

FilePolicyStore::FilePolicyStore(QString path) : path_(std::move(path)) {}

QString FilePolicyStore::configuredPath() {
    // A blank setting counts as unset. Otherwise the file sits under the user's configuration
    // folder, in a folder named by programTitle().
    const QString configured = settings().value(QStringLiteral("kiosk/policy_file")).trimmed();
    if (!configured.isEmpty()) return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           QLatin1String(programTitle()) + QStringLiteral("/policies");
}

std::optional<std::int32_t> FilePolicyStore::value(Policy p) const {
    const QString key = normalisedKey(policyPath(p));
    // With two lines for the NoRun path, =0 and then =1, the answer is 1. With no file or no
    // matching line the answer is empty.
    std::optional<std::int32_t> found;
    for (const QString& line : readLines(path_)) {
        // The last '=' splits key from value. A line without one, or starting with one, is
        // skipped.
        const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
        if (eq <= 0 || normalisedKey(line.left(eq)) != key) continue;
        bool ok = false;
        const int v = line.mid(eq + 1).trimmed().toInt(&ok);
        // Only a matching key's value is parsed, so a bad number under another key does not fail
        // this lookup.
        if (!ok)
            throw Failure(kestrel::failure::Platform,
                          QStringLiteral("Policy value %1 in %2 is not a number").arg(policyPath(p), path_));
        found = v; // the last line of a key counts
    }
    return found;
}

void FilePolicyStore::write(Policy p, std::int32_t v) {
    auto refused = [&](const QString& why) {
        return Failure(kestrel::failure::Platform,
                       QStringLiteral("Policy value %1 cannot be written to %2: %3").arg(policyPath(p), path_, why));
    };
    const QString key = normalisedKey(policyPath(p));
    // Trailing blank lines are dropped so that repeated rewrites do not pile them up before an
    // appended entry.
    QStringList lines = readLines(path_);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    const QString entry = policyPath(p) + QLatin1Char('=') + QString::number(v);
    bool replaced = false;
    // The first line of the key becomes the entry. Later lines of it are removed without advancing
    // i, so a file holding the NoRun path twice ends with a single line for it. Other lines stay
    // as they are.
    for (qsizetype i = 0; i < lines.size();) {
        const qsizetype eq = lines[i].lastIndexOf(QLatin1Char('='));
        if (eq > 0 && normalisedKey(lines[i].left(eq)) == key) {
            if (replaced) {
                lines.removeAt(i);
                continue;
            }
            lines[i] = entry;
            replaced = true;
        }
        ++i;
    }
    if (!replaced) lines.append(entry);

    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) throw refused(QStringLiteral("the folder %1 cannot be made").arg(folder));
    // QSaveFile replaces the file only on commit, so a failed write keeps the old policies.
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) throw refused(out.errorString());
    // The file always ends with one line break.
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (out.write(bytes) != bytes.size() || !out.commit()) throw refused(out.errorString());
}

// ---- in memory ------------------------------------------------------------

std::optional<std::int32_t> MemoryPolicyStore::value(Policy p) const {
    auto it = values.constFind(p);
    if (it == values.constEnd()) return std::nullopt;
    return *it;
}

void MemoryPolicyStore::write(Policy p, std::int32_t v) {
    // A refused policy throws before anything is stored or logged, so writes lists only the
    // accepted writes.
    if (refuse.contains(p))
        throw Failure(kestrel::failure::Platform,
                      QStringLiteral("Policy value %1 cannot be written: access is denied").arg(policyPath(p)));
    values.insert(p, v);
    writes.append({p, v});
}

// ---- the enrolment, the Windows-settings window, the kiosk test ------------

QList<QPair<Policy, std::int32_t>> enrolmentPolicyWrites() {
    // Ten writes: DisableRegistryTools and NoFind are left as they are.
    return {{Policy::NoRun, 1},         {Policy::DisableTaskMgr, 1},     {Policy::Restrict_Run, 1},
            {Policy::DisableConfig, 1}, {Policy::DisableSR, 1},          {Policy::NoDrives, 4},
            {Policy::NoViewOnDrive, 4}, {Policy::NoDriveTypeAutoRun, 28}, {Policy::NoSMConfigurePrograms, 1},
            {Policy::WriteProtect, 1}};
}

void writeEnrolmentPolicies(PolicyStore& store) {
    // Writes go in list order. A failure stops there, and the earlier ones stay written.
    for (const auto& [p, v] : enrolmentPolicyWrites()) store.write(p, v);
}

QList<QPair<Policy, std::int32_t>> windowSettingWrites(const WindowSettingBoxes& b) {
    auto one = [](bool ticked) { return ticked ? 1 : 0; };
    // Eleven writes: the systemRestore box sets both DisableConfig and DisableSR, and
    // NoSMConfigurePrograms is not among them. The autorun box writes 28 when ticked and 91, not
    // 0, when not ticked.
    return {{Policy::NoRun, one(b.run)},
            {Policy::DisableTaskMgr, one(b.taskmanager)},
            {Policy::DisableRegistryTools, one(b.regedit)},
            {Policy::Restrict_Run, one(b.groupEdit)},
            {Policy::DisableConfig, one(b.systemRestore)},
            {Policy::DisableSR, one(b.systemRestore)},
            {Policy::NoDrives, b.noDrive ? 4 : 0},
            {Policy::NoViewOnDrive, b.noViewDrive ? 4 : 0},
            {Policy::NoDriveTypeAutoRun, b.usbAutorun ? 28 : 91},
            {Policy::NoFind, one(b.search)},
            {Policy::WriteProtect, one(b.noCopyToUsb)}};
}

void writeWindowSettings(PolicyStore& store, const WindowSettingBoxes& boxes) {
    for (const auto& [p, v] : windowSettingWrites(boxes)) store.write(p, v);
}

// Any non-zero NoRun counts as locked; an unset NoRun throws through read.
bool kioskLockOn(const PolicyStore& store) { return store.read(Policy::NoRun) != 0; }

// ---- the process-wide store -----------------------------------------------

namespace {
// The file named by the settings at the moment of each use.
class ConfiguredPolicyStore : public PolicyStore {
public:
    // A change to kiosk/policy_file takes effect on the next call, without reinstalling the store.
    std::optional<std::int32_t> value(Policy p) const override {
        return FilePolicyStore(FilePolicyStore::configuredPath()).value(p);
    }
    void write(Policy p, std::int32_t v) override { FilePolicyStore(FilePolicyStore::configuredPath()).write(p, v); }
};

std::shared_ptr<PolicyStore>& current() {
    static std::shared_ptr<PolicyStore> s = std::make_shared<ConfiguredPolicyStore>();
    return s;
}
} // namespace

PolicyStore& policyStore() { return *current(); }
void installPolicyStore(std::shared_ptr<PolicyStore> store) {
    // Installing null goes back to the configured file.
    current() = store ? std::move(store) : std::make_shared<ConfiguredPolicyStore>();
}

} // namespace platform
