/*
 * The XDG entry is built as text from the program path and the optional settings file, each quoted
 * for the Exec line. It is written or removed at a path taken from the folder setting at each
 * call. RecordingAutostart stands in for tests, and one swappable Autostart serves the whole
 * program.
 */
#include "kiosk_autostart.h"
#include "failure.h"
#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

using kestrel::Failure;

// A control character is refused outright, since a line break would end the Exec line early.
QString desktopExecArgument(const QString& arg) {
    for (QChar c : arg)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw Failure(kestrel::failure::Platform,
                          QStringLiteral("The start entry cannot hold a control character: %1").arg(arg));
    // Quoting level: ", `, $ and \ take a backslash inside the quotes; a literal % is %%.
    QString quoted;
    for (QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
        quoted += c;
    }
    // String level, applied before the quoting is read: every backslash is doubled.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    // Example: a"b\c gives a\"b\\c after quoting and "a\\"b\\\\c" after the doubling; 50% gives
    // "50%%".
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString XdgAutostart::configuredFolder() {
    // A blank setting counts as unset.
    const QString folder = settings().value(QStringLiteral("kiosk/autostart_folder")).trimmed();
    if (!folder.isEmpty()) return folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

// Only this constructor reads the running program and KESTREL_SETTINGS. The other keeps the texts
// it is given, even empty ones.
XdgAutostart::XdgAutostart() : useRunningProgram_(true) {}

XdgAutostart::XdgAutostart(QString program, QString settingsFile)
    : program_(std::move(program)), settingsFile_(std::move(settingsFile)) {}

QString XdgAutostart::entryPath() const {
    return QDir(configuredFolder()).filePath(QLatin1String(programTitle()) + QStringLiteral(".desktop"));
}

QString XdgAutostart::entryText() const {
    const QString program = useRunningProgram_ ? QCoreApplication::applicationFilePath() : program_;
    const QString settingsFile = useRunningProgram_ ? qEnvironmentVariable("KESTREL_SETTINGS") : settingsFile_;
    QString exec;
    // Paths are made absolute because the session starts the entry from its own working folder.
    // With a settings file the line reads env "KESTREL_SETTINGS=/etc/k.ini" "/opt/k/kestrel".
    if (!settingsFile.isEmpty())
        exec = QStringLiteral("env ") +
               desktopExecArgument(QStringLiteral("KESTREL_SETTINGS=") + QFileInfo(settingsFile).absoluteFilePath()) +
               QLatin1Char(' ');
    exec += desktopExecArgument(QFileInfo(program).absoluteFilePath());
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(QLatin1String(programTitle()), exec);
}

void XdgAutostart::registerProgram() {
    const QString path = entryPath();
    auto refused = [&](const QString& why) {
        return Failure(kestrel::failure::Platform, QStringLiteral("The start entry %1 cannot be written: %2").arg(path, why));
    };
    const QString text = entryText();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) throw refused(QStringLiteral("the folder cannot be made"));
    // QSaveFile writes beside the entry and replaces it only on commit, so a failed or short write
    // leaves an earlier entry in place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) throw refused(out.errorString());
    const QByteArray bytes = text.toUtf8();
    if (out.write(bytes) != bytes.size() || !out.commit()) throw refused(out.errorString());
}

void XdgAutostart::unregisterProgram() {
    QFile f(entryPath());
    if (!f.exists()) return;
    if (!f.remove())
        throw Failure(kestrel::failure::Platform,
                      QStringLiteral("The start entry %1 cannot be removed: %2").arg(f.fileName(), f.errorString()));
}

bool XdgAutostart::isRegistered() const { return QFileInfo(entryPath()).isFile(); }

void RecordingAutostart::registerProgram() {
    // A refused register records nothing and leaves registered as it was; unregister never
    // refuses.
    if (refuse)
        throw Failure(kestrel::failure::Platform, QStringLiteral("The start entry cannot be written"));
    calls.append(QStringLiteral("register"));
    registered = true;
}

void RecordingAutostart::unregisterProgram() {
    calls.append(QStringLiteral("unregister"));
    registered = false;
}

namespace {
std::shared_ptr<Autostart>& current() {
    static std::shared_ptr<Autostart> a = std::make_shared<XdgAutostart>();
    return a;
}
} // namespace

Autostart& autostart() { return *current(); }
// Installing null puts the XDG entry back.
void installAutostart(std::shared_ptr<Autostart> a) { current() = a ? std::move(a) : std::make_shared<XdgAutostart>(); }

} // namespace platform
