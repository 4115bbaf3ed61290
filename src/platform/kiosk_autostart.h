#pragma once
// Start with the session: the current user's entry that starts the terminal
// at every logon, written by the enrolment. On this platform it is an XDG
// autostart entry, "<title>.desktop" in the user's autostart folder
// (~/.config/autostart; the setting kiosk/autostart_folder overrides it).
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

class Autostart {
public:
    virtual ~Autostart() = default;
    // Writes (or rewrites) the entry that starts the running program.
    // Fails (kestrel::Failure) when the entry cannot be written.
    virtual void registerProgram() = 0;
    // Removes the entry; nothing when there is none. Fails when it cannot be removed.
    virtual void unregisterProgram() = 0;
    virtual bool isRegistered() const = 0;
};

class XdgAutostart : public Autostart {
public:
    // program: the executable to start (default: the running one);
    // settingsFile: the deployment settings it needs (default: KESTREL_SETTINGS
    // of this process; none when empty).
    XdgAutostart();
    XdgAutostart(QString program, QString settingsFile);

    static QString configuredFolder();
    QString entryPath() const;
    // The text of the entry as it is written.
    QString entryText() const;

    void registerProgram() override;
    void unregisterProgram() override;
    bool isRegistered() const override;

private:
    bool useRunningProgram_ = false;
    QString program_;
    QString settingsFile_;
};

// Records what was asked; fails on request.
class RecordingAutostart : public Autostart {
public:
    void registerProgram() override;
    void unregisterProgram() override;
    bool isRegistered() const override { return registered; }
    bool registered = false;
    bool refuse = false;
    QStringList calls; // "register", "unregister"
};

// Quotes one argument of a desktop entry's Exec line.
QString desktopExecArgument(const QString& arg);

Autostart& autostart();
void installAutostart(std::shared_ptr<Autostart> a);

} // namespace platform
