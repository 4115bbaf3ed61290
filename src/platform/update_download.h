#pragma once
// The HTTP fetch of a software update and the texts of its progress display.
//
// One GET with the header "Range: bytes=0-" (a download always starts at byte
// 0 and is never resumed), driven by the caller's event loop: nothing here
// blocks. The reply must be 200 or 206 (the whole file), announce a positive
// Content-Length, and deliver exactly that many bytes before it finishes;
// anything else fails and leaves no file behind. The body is read in chunks
// of at most 102400 bytes, and progress is reported after every chunk.
#include <QByteArray>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace platform {

// What the progress display shows after a chunk.
struct UpdateProgress {
    qint64 received = 0;
    qint64 total = 0;
    int value = 0;           // progress bar value, 0 to maximum
    int maximum = 100;       // progress bar maximum
    QString receivedText;    // "Received: 100KB OF 2441.40625KB"
    QString downloadedText;  // "DownLoaded :41%"
};

// received / total x 100, rounded to a whole number with a half going to the
// even neighbour. total must be positive.
int percentReceived(qint64 received, qint64 total);
// A number of kilobytes as the label shows it: plain decimal, unrounded, up to
// 15 significant digits, no thousands separator.
QString kilobytesText(double kilobytes);
// Both label texts and the bar value for received bytes of total (positive).
UpdateProgress updateProgress(qint64 received, qint64 total);

class UpdateDownload : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 ChunkBytes = 102400;

    explicit UpdateDownload(QNetworkAccessManager& network, QObject* parent = nullptr);
    ~UpdateDownload() override;

    // Inactivity limit of a transfer (a silent server ends the download).
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

    // Fetches url into the file at path (created or truncated). On failure the
    // file is removed.
    void toFile(const QUrl& url, const QString& path);
    // Fetches url into memory; a body announced longer than limit fails.
    void toMemory(const QUrl& url, qint64 limit);

    bool running() const { return reply_ != nullptr; }
    const QByteArray& body() const { return body_; }
    // Why the last download failed (for diagnostics; not shown to the agent).
    const QString& error() const { return error_; }

signals:
    void progress(qint64 received, qint64 total);
    void finished(bool ok);

private:
    void begin(const QUrl& url);
    bool acceptHeaders();
    void readChunks();
    void onFinished();
    void fail(const QString& why);
    void detachReply(bool abort);

    QNetworkAccessManager& network_;
    QPointer<QNetworkReply> reply_;
    QFile file_;
    bool toFile_ = false;
    qint64 limit_ = 0;
    bool headersAccepted_ = false;
    qint64 total_ = 0;
    qint64 received_ = 0;
    QByteArray body_;
    QString error_;
    int timeoutMs_ = 60000;
};

} // namespace platform
