/*
 * Reads deployment settings as flat "section/name" string pairs and serves them through one
 * process-wide object. The INI reader checks the file in its constructor: it must exist, be a
 * regular file, have owner-only permissions and parse. It then copies every key into a hash, so
 * later lookups never touch the file. intValue and boolValue build on value and contains and treat
 * an absent or blank value as the fallback. Until installSettings runs, settings() answers from an
 * empty in-memory map, so every lookup yields its fallback.
 */
#include "settings.h"
#include "failure.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace platform {

int DeploymentSettings::intValue(const QString& key, int fallback) const {
    if (!contains(key)) return fallback;
    const QString v = value(key).trimmed();
    if (v.isEmpty()) return fallback;
    bool ok = false;
    const int n = v.toInt(&ok);
    // Surrounding spaces are already trimmed, so " 8080 " gives 8080. Text such as "80a", or a
    // number beyond int range, throws instead of falling back.
    if (!ok)
        throw kestrel::Failure(kestrel::failure::TypeMismatch,
                               QStringLiteral("Setting %1 must be a whole number").arg(key));
    return n;
}

bool DeploymentSettings::boolValue(const QString& key, bool fallback) const {
    if (!contains(key)) return fallback;
    const QString v = value(key).trimmed().toLower();
    if (v.isEmpty()) return fallback;
    // Any other non-blank text, such as "false", "2" or "enabled", is false rather than the
    // fallback.
    return v == "1" || v == "true" || v == "yes" || v == "on";
}

IniDeploymentSettings::IniDeploymentSettings(const QString& path) {
    QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw kestrel::Failure(kestrel::failure::FileOperation,
                               QStringLiteral("Settings file not found: %1").arg(path));
    // Any group or other bit, execute included, rejects the file. Owner bits are not checked, so
    // 0600, 0400 and 0700 pass while 0640 fails.
    const auto open = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                      QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (info.permissions() & open)
        throw kestrel::Failure(kestrel::failure::Platform,
                               QStringLiteral("Settings file %1 must be readable by its owner only (chmod 600)")
                                   .arg(path));
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw kestrel::Failure(kestrel::failure::FileOperation,
                               QStringLiteral("Settings file cannot be read: %1").arg(path));
    for (const QString& key : ini.allKeys()) {
        const QVariant v = ini.value(key);
        // A value with commas comes back as a list: join it again.
        values_.insert(key, v.typeId() == QMetaType::QStringList ? v.toStringList().join(", ") : v.toString());
    }
}

QString IniDeploymentSettings::value(const QString& key, const QString& fallback) const {
    auto it = values_.constFind(key);
    return it == values_.constEnd() ? fallback : *it;
}

bool IniDeploymentSettings::contains(const QString& key) const { return values_.contains(key); }

QString MapDeploymentSettings::value(const QString& key, const QString& fallback) const {
    auto it = values_.constFind(key);
    return it == values_.constEnd() ? fallback : *it;
}

namespace {
std::shared_ptr<DeploymentSettings>& current() {
    static std::shared_ptr<DeploymentSettings> s = std::make_shared<MapDeploymentSettings>();
    return s;
}
} // namespace

const char* programVersion() { return KESTREL_VERSION; }

DeploymentSettings& settings() { return *current(); }
void installSettings(std::shared_ptr<DeploymentSettings> s) { current() = std::move(s); }

std::shared_ptr<DeploymentSettings> loadSettingsFromEnvironment() {
    const QString path = qEnvironmentVariable("KESTREL_SETTINGS");
    if (path.isEmpty())
        throw kestrel::Failure(kestrel::failure::Platform,
                               QStringLiteral("KESTREL_SETTINGS does not name the settings file"));
    return std::make_shared<IniDeploymentSettings>(path);
}

} // namespace platform
