#include "desktop_shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool SystemDesktopShell::openAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // Only web addresses: the address comes from the settings, and a file or
    // program must never be started through it.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
        url.host().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

namespace {
// Until the program installs the system shell, nothing is opened.
std::shared_ptr<DesktopShell>& current() {
    static std::shared_ptr<DesktopShell> s = std::make_shared<RecordingDesktopShell>();
    return s;
}
} // namespace

DesktopShell& desktopShell() { return *current(); }
void installDesktopShell(std::shared_ptr<DesktopShell> s) {
    current() = s ? std::move(s) : std::make_shared<RecordingDesktopShell>();
}

} // namespace platform
