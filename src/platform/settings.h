#pragma once
// Deployment settings: one INI file whose path is in KESTREL_SETTINGS. It
// holds the site's hosts, passwords and choices, so it must be readable by
// its owner only (mode 0600). Keys are "section/name".
#include <QHash>
#include <QString>
#include <memory>

namespace platform {

class DeploymentSettings {
public:
    virtual ~DeploymentSettings() = default;
    virtual QString value(const QString& key, const QString& fallback = {}) const = 0;
    virtual bool contains(const QString& key) const = 0;

    // Whole-number setting; fails (Failure) when present but not a number.
    int intValue(const QString& key, int fallback) const;
    // "1", "true", "yes", "on" (any case) are true.
    bool boolValue(const QString& key, bool fallback) const;
};

// Reads the INI file once. Refuses a file that others may read or write.
class IniDeploymentSettings : public DeploymentSettings {
public:
    explicit IniDeploymentSettings(const QString& path);
    QString value(const QString& key, const QString& fallback = {}) const override;
    bool contains(const QString& key) const override;

private:
    QHash<QString, QString> values_;
};

// Settings held in memory (tests, tools).
class MapDeploymentSettings : public DeploymentSettings {
public:
    MapDeploymentSettings() = default;
    explicit MapDeploymentSettings(QHash<QString, QString> values) : values_(std::move(values)) {}
    QString value(const QString& key, const QString& fallback = {}) const override;
    bool contains(const QString& key) const override { return values_.contains(key); }
    void set(const QString& key, const QString& value) { values_.insert(key, value); }
    void remove(const QString& key) { values_.remove(key); }

private:
    QHash<QString, QString> values_;
};

// The process-wide settings; empty until installed.
DeploymentSettings& settings();
void installSettings(std::shared_ptr<DeploymentSettings> s);
// Loads the file named by KESTREL_SETTINGS (Failure when unset, missing or too open).
std::shared_ptr<DeploymentSettings> loadSettingsFromEnvironment();

// The program's title: the name of its settings key and single-instance lock.
inline const char* programTitle() { return "Kestrel"; }
// The program's own version text ("1.9").
const char* programVersion();

} // namespace platform
