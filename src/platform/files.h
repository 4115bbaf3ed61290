#pragma once
// Files the program copies and marks (the local database and its backup),
// and the folders that stand for the Windows folders on this platform.
#include <QString>
#include <memory>

namespace platform {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool exists(const QString& path) const = 0;
    // Each fails (kestrel::Failure) when the platform refuses.
    virtual void remove(const QString& path) = 0;
    // Copies over an existing target: the copy goes to a temporary file beside
    // the target and is renamed into place, so a failed copy leaves the old
    // target as it was.
    virtual void copyReplace(const QString& from, const QString& to) = 0;
    // The classic attribute word: 1 read-only, 2 hidden, 4 system, 32 archive,
    // 2048 compressed. Only read-only has a meaning here (the owner's write
    // permission); the others are accepted and kept by nobody.
    virtual void setAttributes(const QString& path, int attributes) = 0;
};

class LocalFileSystem : public FileSystem {
public:
    bool exists(const QString& path) const override;
    void remove(const QString& path) override;
    void copyReplace(const QString& from, const QString& to) override;
    void setAttributes(const QString& path, int attributes) override;
};

FileSystem& files();
void installFiles(std::shared_ptr<FileSystem> f);

// Where the Windows folders are. The setting system/root names the folder that
// stands for drive C: (with Windows, Windows/System32 and Windows/SysWOW64
// under it); system/drive is the drive the system reports (default "C:");
// system/program_folder is the program's own folder (default: the folder of
// the executable).
class SystemFolders {
public:
    // As GetWindowsDirectoryA: the drive and "\Windows".
    static QString windowsDirectory();
    // The program's own folder, as a local path.
    static QString programFolder();
    // A Windows path ("C:\Windows\System32\fdev.dat") as a local path under
    // system/root. Folder names match regardless of case, as on Windows.
    static QString localPath(const QString& windowsPath);
};

} // namespace platform
