#pragma once
// One running copy of the terminal: a lock named after the program's title,
// taken at the login window's load and held for the rest of the run.
//
// Production: an exclusive flock() on "<title>.lock" in the runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder; the setting kiosk/lock_folder
// overrides it). The system drops the lock when the process ends however it
// ends, so a lock file left behind by a dead process never blocks the next run.
#include <QString>
#include <memory>

namespace platform {

class SingleInstance {
public:
    virtual ~SingleInstance() = default;
    // True when another copy holds the lock (this copy then holds nothing);
    // false when this copy took it (or holds it already) and keeps it for the run.
    virtual bool isAlreadyRunning() = 0;
    // Gives the lock back (the end of the run; tests).
    virtual void release() = 0;
};

class LockFileSingleInstance : public SingleInstance {
public:
    // The lock file: kiosk/lock_folder, or the runtime folder, and "<title>.lock".
    LockFileSingleInstance();
    explicit LockFileSingleInstance(QString lockPath);
    ~LockFileSingleInstance() override;
    LockFileSingleInstance(const LockFileSingleInstance&) = delete;
    LockFileSingleInstance& operator=(const LockFileSingleInstance&) = delete;

    static QString configuredPath();

    // Fails (kestrel::Failure) when the lock file cannot be opened at all.
    bool isAlreadyRunning() override;
    void release() override;
    bool holds() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

private:
    QString path_;
    int fd_ = -1;
};

// Answers as told and counts the checks.
class FakeSingleInstance : public SingleInstance {
public:
    bool isAlreadyRunning() override {
        ++checks;
        return running;
    }
    void release() override { ++releases; }
    bool running = false;
    int checks = 0;
    int releases = 0;
};

SingleInstance& singleInstance();
void installSingleInstance(std::shared_ptr<SingleInstance> s);

} // namespace platform
