#pragma once
// The program's own per-user values, kept under the key named after the
// program's title (section/value), as the classic SaveSetting keeps them.
#include <QHash>
#include <QString>
#include <memory>

namespace platform {

class ProgramSettingsStore {
public:
    virtual ~ProgramSettingsStore() = default;
    virtual void save(const QString& section, const QString& key, const QString& value) = 0;
    virtual QString get(const QString& section, const QString& key, const QString& fallback = {}) const = 0;
};

// QSettings under organisation and application "Kestrel".
class QtProgramSettingsStore : public ProgramSettingsStore {
public:
    void save(const QString& section, const QString& key, const QString& value) override;
    QString get(const QString& section, const QString& key, const QString& fallback = {}) const override;
};

class MemoryProgramSettingsStore : public ProgramSettingsStore {
public:
    void save(const QString& section, const QString& key, const QString& value) override {
        values_.insert(section + "/" + key, value);
        order_.append(section + "/" + key);
    }
    QString get(const QString& section, const QString& key, const QString& fallback = {}) const override {
        return values_.value(section + "/" + key, fallback);
    }
    // Every save in order, "section/key".
    const QStringList& saves() const { return order_; }

private:
    QHash<QString, QString> values_;
    QStringList order_;
};

ProgramSettingsStore& programSettings();
void installProgramSettings(std::shared_ptr<ProgramSettingsStore> s);

} // namespace platform
