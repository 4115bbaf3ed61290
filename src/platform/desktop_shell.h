#pragma once
// Opening a document or a web address with the system's default program.
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // Asks the desktop to open the address; true when it accepted.
    virtual bool openAddress(const QString& address) = 0;
};

// QDesktopServices: the user's default web browser.
class SystemDesktopShell : public DesktopShell {
public:
    bool openAddress(const QString& address) override;
};

// Records every address and opens nothing.
class RecordingDesktopShell : public DesktopShell {
public:
    bool openAddress(const QString& address) override {
        opened.append(address);
        return accept;
    }
    QStringList opened;
    bool accept = true;
};

DesktopShell& desktopShell();
void installDesktopShell(std::shared_ptr<DesktopShell> s);

} // namespace platform
