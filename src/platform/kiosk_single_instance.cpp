/*
 * Takes the one-copy lock with an exclusive, non-blocking flock on a file whose folder comes from
 * the settings, the runtime folder or the temporary folder. The open descriptor in fd_ is the
 * lock: it stays open while held, and release or the destructor closes it.
 */
#include "kiosk_single_instance.h"
#include "failure.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

using kestrel::Failure;

QString LockFileSingleInstance::configuredPath() {
    QString folder = settings().value(QStringLiteral("kiosk/lock_folder")).trimmed();
    if (folder.isEmpty()) folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The existence check applies to whichever folder was chosen, so a configured folder that does
    // not exist also ends up in the temporary folder.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::tempPath();
    return QDir(folder).filePath(QLatin1String(programTitle()) + QStringLiteral(".lock"));
}

LockFileSingleInstance::LockFileSingleInstance() : path_(configuredPath()) {}
LockFileSingleInstance::LockFileSingleInstance(QString lockPath) : path_(std::move(lockPath)) {}
LockFileSingleInstance::~LockFileSingleInstance() { release(); }

bool LockFileSingleInstance::isAlreadyRunning() {
    // A repeated call by the holder answers false without opening the file again.
    if (fd_ >= 0) return false;
    const QByteArray name = QFile::encodeName(path_);
    // O_NOFOLLOW makes the open fail when the path is a symbolic link. O_CLOEXEC keeps the
    // descriptor out of programs this process executes. The mode 0600 applies only when the file
    // is created.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw Failure(kestrel::failure::Platform,
                      QStringLiteral("The lock %1 cannot be opened: %2").arg(path_, QString::fromLocal8Bit(std::strerror(errno))));
    int rc;
    // flock is retried when a signal interrupts it, so only a real refusal reaches the checks
    // below.
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        // EWOULDBLOCK means another process holds the lock. This copy has already closed its
        // descriptor and keeps nothing. Any other error is a failure.
        if (err == EWOULDBLOCK) return true;
        throw Failure(kestrel::failure::Platform,
                      QStringLiteral("The lock %1 cannot be taken: %2").arg(path_, QString::fromLocal8Bit(std::strerror(err))));
    }
    // The holder's process id, for whoever looks.
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    // The file is emptied before the id is written, so an older, longer id leaves no digits
    // behind. A failed write is ignored because holding the flock, not the content, is what
    // counts.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const auto written = ::write(fd, pid.constData(), static_cast<size_t>(pid.size()));
    }
    fd_ = fd;
    return false;
}

void LockFileSingleInstance::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    // Resetting to -1 makes a second release, including the destructor's, do nothing.
    fd_ = -1;
}

namespace {
std::shared_ptr<SingleInstance>& current() {
    static std::shared_ptr<SingleInstance> s = std::make_shared<LockFileSingleInstance>();
    return s;
}
} // namespace

SingleInstance& singleInstance() { return *current(); }
void installSingleInstance(std::shared_ptr<SingleInstance> s) {
    // With null, a fresh file lock is installed. The replaced one, once nothing else shares it, is
    // destroyed and its destructor gives the lock back.
    current() = s ? std::move(s) : std::make_shared<LockFileSingleInstance>();
}

} // namespace platform
