/*
 * Runs the update as a chain of event-loop steps that share one UpdateDownload. start queues
 * begin, which checks the key and the address, then fetches the program to a .part file. fileDone
 * reuses the download for the .sig beside that file. signatureDone verifies the file, renames it
 * into place and calls handOver, which writes and launches the script. Each failing step goes
 * through end, which drops the download, shows a critical message and emits finished. running_
 * refuses a second start until either end or handOver clears it.
 */
#include "update_engine.h"
#include "failure.h"
#include "files.h"
#include "messages.h"
#include "settings.h"
#include "update_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace platform {

namespace {

// A signature is 64 bytes; anything much longer is not one.
constexpr qint64 SignatureLimit = 4096;

QString partName() { return updateDownloadName() + QStringLiteral(".part"); }

} // namespace

SoftwareUpdate::SoftwareUpdate(QObject* parent)
    : QObject(parent), launcher_(detachedScriptLauncher()), processId_(QCoreApplication::applicationPid()) {
    qRegisterMetaType<platform::UpdateProgress>();
}

SoftwareUpdate::~SoftwareUpdate() = default;

QUrl SoftwareUpdate::downloadAddress(const QString& serverHost) {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // Set as a host, never pasted into the text: a host value cannot change
    // the path, the port or the scheme.
    url.setHost(serverHost.trimmed(), QUrl::StrictMode);
    // A host that StrictMode rejects leaves the host empty, so the address is invalid.
    if (url.host().isEmpty()) return {};
    // A non-numeric port throws here; begin catches the throw and reports a failed download.
    const int port = settings().intValue(QStringLiteral("update/port"), 80);
    if (port < 1 || port > 65535) return {};
    if (port != 80) url.setPort(port);
    url.setPath(QStringLiteral("/update/Kestrel.exe"));
    return url.isValid() ? url : QUrl();
}

QString SoftwareUpdate::folder() const { return QDir::cleanPath(SystemFolders::programFolder()); }

bool SoftwareUpdate::start(const QString& serverHost, const QString& method) {
    if (running_) return false;
    running_ = true;
    host_ = serverHost;
    method_ = method;
    // The zero-delay timer makes start return before any work is done, so every outcome arrives
    // later from the event loop.
    QTimer::singleShot(0, this, &SoftwareUpdate::begin);
    return true;
}

void SoftwareUpdate::begin() {
    // Without a key nothing could be checked: nothing is fetched either.
    publicKey_ = settings().value(QStringLiteral("update/public_key"));
    if (!isUpdatePublicKey(publicKey_)) {
        end(Outcome::CheckFailed, updatetext::noKey());
        return;
    }
    try {
        address_ = downloadAddress(host_);
    } catch (const kestrel::Failure&) {
        address_ = QUrl();
    }
    if (!address_.isValid()) {
        end(Outcome::DownloadFailed, updatetext::downloadFailed());
        return;
    }
    // A non-numeric timeout keeps 60 seconds. Zero or a negative value becomes one second below.
    int timeoutSeconds = 60;
    try {
        timeoutSeconds = settings().intValue(QStringLiteral("update/timeout_seconds"), 60);
    } catch (const kestrel::Failure&) {
    }
    download_ = std::make_unique<UpdateDownload>(network_);
    download_->setTimeoutMs(std::max(1, timeoutSeconds) * 1000);
    connect(download_.get(), &UpdateDownload::progress, this,
            [this](qint64 received, qint64 total) { emit progress(updateProgress(received, total)); });
    connect(download_.get(), &UpdateDownload::finished, this, &SoftwareUpdate::fileDone);
    download_->toFile(address_, folder() + QLatin1Char('/') + partName());
}

void SoftwareUpdate::fileDone(bool ok) {
    if (!ok) {
        end(Outcome::DownloadFailed, updatetext::downloadFailed());
        return;
    }
    // The program fetch's finished handler is swapped for the signature's, so fileDone does not
    // run again for the second fetch.
    disconnect(download_.get(), nullptr, this, nullptr);
    connect(download_.get(), &UpdateDownload::finished, this, &SoftwareUpdate::signatureDone);
    QUrl signature = address_;
    signature.setPath(address_.path() + QStringLiteral(".sig"));
    // The signature comes from the same address with ".sig" appended to the path. It is read into
    // memory, and the fetch fails if its announced length exceeds 4096 bytes.
    download_->toMemory(signature, SignatureLimit);
}

void SoftwareUpdate::signatureDone(bool ok) {
    const QString part = folder() + QLatin1Char('/') + partName();
    const QString target = folder() + QLatin1Char('/') + updateDownloadName();
    const UpdateCheck check =
        ok ? checkUpdateFile(part, download_->body(), publicKey_) : UpdateCheck::BadSignature;
    if (check != UpdateCheck::Genuine) {
        QFile::remove(part);
        end(Outcome::CheckFailed, ok ? updatetext::notGenuine() : updatetext::noSignature());
        return;
    }
    // The checked file takes the place of an older download in one step.
    QFile(part).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                               QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                               QFileDevice::ExeOther);
    // The file is given mode 0755 before the rename. rename replaces an existing target in one
    // step on the same file system. If it fails, the checked file is deleted too.
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        end(Outcome::DownloadFailed, updatetext::downloadFailed());
        return;
    }
    emit settled(true);
    messages().show(updatetext::title(), updatetext::downloadComplete(), MsgIcon::Information);
    handOver();
}

void SoftwareUpdate::handOver() {
    HandoverPlan plan;
    plan.folder = folder();
    // The installer runs for any method that isAutoUpdateMethod does not recognise.
    plan.installer = !isAutoUpdateMethod(method_);
    plan.processId = processId_;
    try {
        plan.programFile = settings().value(QStringLiteral("update/program_file"),
                                            QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        plan.waitSeconds = settings().intValue(QStringLiteral("update/close_wait_seconds"), 60);
        const QString script = writeHandoverScript(plan);
        if (!launcher_(script, plan.folder)) {
            QFile::remove(script);
            throw kestrel::Failure(kestrel::failure::Platform,
                                   QStringLiteral("The update could not be started: %1").arg(script));
        }
    } catch (const kestrel::Failure& f) {
        // A launch failure has already removed the written script. Either failure ends with
        // HandoverFailed, which skips settled because settled(true) was already emitted.
        end(Outcome::HandoverFailed, f.description());
        return;
    }
    dropDownload();
    running_ = false;
    emit finished(Outcome::HandedOver);
}

void SoftwareUpdate::end(Outcome outcome, const QString& message) {
    dropDownload();
    if (outcome != Outcome::HandoverFailed) emit settled(false);
    messages().show(updatetext::title(), message, MsgIcon::Critical);
    running_ = false;
    emit finished(outcome);
}

void SoftwareUpdate::dropDownload() {
    // The download may be emitting the signal that led here: it goes later.
    if (!download_) return;
    download_->disconnect(this);
    // release() gives up ownership, so the unique_ptr does not delete the object at once.
    download_.release()->deleteLater();
}

} // namespace platform
