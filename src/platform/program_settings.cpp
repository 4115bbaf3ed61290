/*
 * Keeps the program's per-user "section/key" values behind one replaceable process-wide store. The
 * Qt store opens a fresh QSettings in native user scope for each call and syncs after every write.
 * Until another store is installed, every call reaches an in-memory store.
 */
#include "program_settings.h"
#include "settings.h"

#include <QSettings>

namespace platform {

void QtProgramSettingsStore::save(const QString& section, const QString& key, const QString& value) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, programTitle(), programTitle());
    s.setValue(section + "/" + key, value);
    s.sync();
}

QString QtProgramSettingsStore::get(const QString& section, const QString& key, const QString& fallback) const {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, programTitle(), programTitle());
    return s.value(section + "/" + key, fallback).toString();
}

namespace {
std::shared_ptr<ProgramSettingsStore>& current() {
    static std::shared_ptr<ProgramSettingsStore> s = std::make_shared<MemoryProgramSettingsStore>();
    return s;
}
} // namespace

ProgramSettingsStore& programSettings() { return *current(); }
// The previous store is destroyed unless another shared_ptr still holds it, so a reference from an
// earlier programSettings() call must not be kept across this.
void installProgramSettings(std::shared_ptr<ProgramSettingsStore> s) { current() = std::move(s); }

} // namespace platform
