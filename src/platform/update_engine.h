#pragma once
// The software update without its window: download of the new program from
// the operational server's host, the check of its signature, and the hand-over
// to a script that closes this program and puts the new one in its place.
//
// The download goes to "update.exe.part" in the program folder; only a
// download that is complete and genuine becomes "update.exe" (an older one is
// replaced whole). A download that fails, or fails the check, is deleted and
// leaves everything else as it was. The window shows what progress() carries,
// puts its pointer back to normal at settled(), and hides its progress display
// at finished().
//
// Deployment settings (section update):
//   public_key           the Ed25519 public key that signs updates (required)
//   port                 the web server's port (default 80)
//   program_file         the program's file name in the program folder
//                        (default: the running executable's name)
//   close_wait_seconds   how long the hand-over waits for this program to end (60)
//   timeout_seconds      inactivity limit of a transfer (60)
#include "update_download.h"
#include "update_handover.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

namespace platform {

namespace updatetext {
inline QString title() { return QStringLiteral("Kestrel"); }
inline QString downloadFailed() { return QStringLiteral("Unable To Connect With Server,Download Unsucessful!!!"); }
inline QString downloadComplete() { return QStringLiteral("Download Complete!!!"); }
inline QString noKey() {
    return QStringLiteral("The update cannot be checked: no valid public key is set for updates "
                          "(update/public_key). Nothing was downloaded; the program stays as it is.");
}
inline QString noSignature() {
    return QStringLiteral("The update could not be checked: its signature could not be downloaded. "
                          "The download was deleted; the program stays as it is.");
}
inline QString notGenuine() {
    return QStringLiteral("The downloaded update is not genuine: its signature does not match. "
                          "The download was deleted; the program stays as it is.");
}
} // namespace updatetext

class SoftwareUpdate : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        DownloadFailed, // the download failed (updatetext::downloadFailed)
        CheckFailed,    // no key, no signature, or not genuine: deleted
        HandoverFailed, // the script could not be written or started
        HandedOver,     // the script runs; this program closes at its request
    };
    Q_ENUM(Outcome)

    explicit SoftwareUpdate(QObject* parent = nullptr);
    ~SoftwareUpdate() override;

    // Replaces the way the hand-over script is started (tests).
    void setLauncher(ScriptLauncher launcher) { launcher_ = std::move(launcher); }
    // The process the script asks to close (default: this one).
    void setProcessId(qint64 pid) { processId_ = pid; }

    // "http://" host "/update/Kestrel.exe", on the port of update/port; an
    // empty or invalid host gives an invalid address.
    static QUrl downloadAddress(const QString& serverHost);

    // Starts the update for the server's host and install method; returns
    // false and does nothing while an update is running. Everything else
    // happens later, in the caller's event loop.
    bool start(const QString& serverHost, const QString& method);
    bool running() const { return running_; }

signals:
    void progress(const platform::UpdateProgress& progress);
    // The download and its check are over (ok: genuine); the final message follows.
    void settled(bool ok);
    void finished(platform::SoftwareUpdate::Outcome outcome);

private:
    void begin();
    void fileDone(bool ok);
    void signatureDone(bool ok);
    void handOver();
    void end(Outcome outcome, const QString& message);
    void dropDownload();
    QString folder() const;

    QNetworkAccessManager network_;
    std::unique_ptr<UpdateDownload> download_;
    ScriptLauncher launcher_;
    qint64 processId_ = 0;
    bool running_ = false;
    QString host_;
    QString method_;
    QString publicKey_;
    QUrl address_;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::UpdateProgress)
