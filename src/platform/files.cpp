/*
 * The local file operations throw a FileOperation Failure carrying the platform's reason instead
 * of returning a status, and are reached through one swappable FileSystem. SystemFolders reads the
 * system settings at each call to map Windows folder names onto a local tree.
 */
#include "files.h"
#include "failure.h"
#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <unistd.h>

namespace platform {

using kestrel::Failure;

// False for a folder: only a regular file counts.
bool LocalFileSystem::exists(const QString& path) const { return QFileInfo(path).isFile(); }

void LocalFileSystem::remove(const QString& path) {
    QFile f(path);
    if (!f.remove())
        throw Failure(kestrel::failure::FileOperation,
                      QStringLiteral("Cannot delete %1: %2").arg(path, f.errorString()));
}

void LocalFileSystem::copyReplace(const QString& from, const QString& to) {
    if (!QFileInfo(from).isFile())
        throw Failure(kestrel::failure::FileOperation, QStringLiteral("File not found: %1").arg(from));
    const QString temp = to + QStringLiteral(".part");
    // A leftover .part from an earlier attempt is removed first, since QFile::copy does not
    // overwrite an existing file.
    QFile::remove(temp);
    QFile src(from);
    if (!src.copy(temp)) {
        QFile::remove(temp);
        throw Failure(kestrel::failure::FileOperation,
                      QStringLiteral("Cannot copy %1 to %2: %3").arg(from, to, src.errorString()));
    }
    QFile part(temp);
    // The copy keeps the source's permissions. Owner read and write let it be opened for the sync
    // below even when the source is read-only.
    part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The copy must be on disk before it takes the target's place.
    if (part.open(QIODevice::ReadWrite)) {
        part.flush();
        ::fsync(part.handle());
        part.close();
    }
    // POSIX rename replaces an existing target in one step, which QFile::rename refuses to do. If
    // the open above failed, the copy is renamed without the sync.
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(temp);
        throw Failure(kestrel::failure::FileOperation,
                      QStringLiteral("Cannot replace %1").arg(to));
    }
}

void LocalFileSystem::setAttributes(const QString& path, int attributes) {
    QFile f(path);
    if (!f.exists())
        throw Failure(kestrel::failure::FileOperation, QStringLiteral("File not found: %1").arg(path));
    auto perms = f.permissions();
    // Only bit 1 is looked at: 33 clears every write bit, while 32 gives write permission back.
    if (attributes & 1)
        perms &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup |
                   QFileDevice::WriteOther);
    else
        perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (!f.setPermissions(perms))
        throw Failure(kestrel::failure::FileOperation,
                      QStringLiteral("Cannot set the attributes of %1").arg(path));
}

namespace {
std::shared_ptr<FileSystem>& current() {
    static std::shared_ptr<FileSystem> f = std::make_shared<LocalFileSystem>();
    return f;
}
} // namespace

FileSystem& files() { return *current(); }
void installFiles(std::shared_ptr<FileSystem> f) { current() = std::move(f); }

QString SystemFolders::windowsDirectory() {
    return settings().value("system/drive", "C:") + QStringLiteral("\\Windows");
}

QString SystemFolders::programFolder() {
    const QString configured = settings().value("system/program_folder");
    if (!configured.isEmpty()) return configured;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QString SystemFolders::localPath(const QString& windowsPath) {
    QString root = settings().value("system/root");
    if (root.isEmpty()) root = QDir::homePath() + QStringLiteral("/.local/share/kestrel/c");
    QString rest = windowsPath;
    // Example with root /r holding windows/system32: "C:\Windows\System32\fdev.dat" loses "C:",
    // splits on either slash into three parts, and becomes /r/windows/system32/fdev.dat.
    if (rest.size() >= 2 && rest[1] == ':') rest = rest.mid(2);
    const QStringList parts = rest.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    QString path = root;
    for (const QString& part : parts) {
        QDir dir(path);
        QString match = part;
        // A part with no entry in an existing folder, or under a folder that does not exist, is
        // kept as written.
        if (dir.exists()) {
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    match = e;
                    break;
                }
        }
        path += QLatin1Char('/') + match;
    }
    return path;
}

} // namespace platform
