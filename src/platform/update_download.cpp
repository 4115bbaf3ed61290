/*
 * Fetches one URL with a single GET and either streams it to a file or collects it in memory,
 * reporting progress after each chunk. begin resets the state and sends the request. readChunks
 * runs on readyRead and passes through acceptHeaders before any byte is kept. onFinished drains
 * what remains and checks the byte count. Each failure goes through fail, which detaches the
 * reply, removes a file this download opened and emits finished(false); success emits
 * finished(true).
 */
#include "update_download.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace platform {

int percentReceived(qint64 received, qint64 total) {
    // 1 of 8 bytes gives 12.5 and rounds to 12; 3 of 8 gives 37.5 and rounds to 38.
    const double percent = static_cast<double>(received) / static_cast<double>(total) * 100.0;
    // std::nearbyint rounds in the current mode: to nearest, a half to even.
    return static_cast<int>(std::nearbyint(percent));
}

QString kilobytesText(double kilobytes) {
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Format 'g' with 15 significant digits prints 2441.40625 whole and drops trailing zeros, so
    // 100.0 shows as "100", with the system locale's decimal sign.
    return locale.toString(kilobytes, 'g', 15);
}

UpdateProgress updateProgress(qint64 received, qint64 total) {
    UpdateProgress p;
    p.received = received;
    p.total = total;
    // Only the bar value is clamped to 0..maximum. The percentage text below is not clamped.
    p.value = std::clamp(percentReceived(received, total), 0, p.maximum);
    // For 102400 of 2500000 bytes this gives "Received: 100KB OF 2441.40625KB", and the percentage
    // is 4.
    p.receivedText = QStringLiteral("Received: ") + kilobytesText(received / 1024.0) + QStringLiteral("KB OF ") +
                     kilobytesText(total / 1024.0) + QStringLiteral("KB");
    p.downloadedText = QStringLiteral("DownLoaded :") + QString::number(percentReceived(received, total)) +
                       QStringLiteral("%");
    return p;
}

UpdateDownload::UpdateDownload(QNetworkAccessManager& network, QObject* parent)
    : QObject(parent), network_(network) {}

UpdateDownload::~UpdateDownload() {
    // A running transfer is aborted first so that no more chunks arrive. A file that is still open
    // means the download never completed, so it is deleted.
    detachReply(true);
    if (file_.isOpen()) {
        file_.close();
        file_.remove();
    }
}

void UpdateDownload::toFile(const QUrl& url, const QString& path) {
    toFile_ = true;
    limit_ = 0;
    file_.setFileName(path);
    begin(url);
}

void UpdateDownload::toMemory(const QUrl& url, qint64 limit) {
    toFile_ = false;
    limit_ = limit;
    begin(url);
}

void UpdateDownload::begin(const QUrl& url) {
    detachReply(true);
    headersAccepted_ = false;
    total_ = 0;
    received_ = 0;
    body_.clear();
    error_.clear();

    QNetworkRequest request(url);
    request.setRawHeader("Range", "bytes=0-");
    // The bytes on the wire are the file: no transfer compression to undo.
    request.setRawHeader("Accept-Encoding", "identity");
    // Redirects are not followed, so a 3xx reply fails on its status in acceptHeaders. The network
    // cache is never used.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(timeoutMs_);

    reply_ = network_.get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &UpdateDownload::readChunks);
    connect(reply_, &QNetworkReply::finished, this, &UpdateDownload::onFinished);
}

// Status, length and range of the reply, checked before the first byte is kept.
bool UpdateDownload::acceptHeaders() {
    if (headersAccepted_) return true;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200 && status != 206) {
        fail(QStringLiteral("HTTP status %1").arg(status));
        return false;
    }
    const QByteArray length = reply_->rawHeader("Content-Length").trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    // At most 18 digits keeps the value within qint64. An empty, signed, non-numeric or zero
    // length fails.
    if (!digits.match(QString::fromLatin1(length)).hasMatch() || length.toLongLong() <= 0) {
        fail(QStringLiteral("no positive Content-Length"));
        return false;
    }
    total_ = length.toLongLong();
    if (status == 206) {
        // A partial reply must still be the whole file: bytes 0 to total - 1.
        static const QRegularExpression range(QStringLiteral("^bytes 0-([0-9]+)/([0-9]+|\\*)$"));
        const auto m = range.match(QString::fromLatin1(reply_->rawHeader("Content-Range").trimmed()));
        if (!m.hasMatch() || m.captured(1).toLongLong() != total_ - 1 ||
            (m.captured(2) != QLatin1String("*") && m.captured(2).toLongLong() != total_)) {
            fail(QStringLiteral("partial content is not the whole file"));
            return false;
        }
    }
    if (!toFile_ && total_ > limit_) {
        fail(QStringLiteral("reply longer than %1 bytes").arg(limit_));
        return false;
    }
    // The file is created or truncated only after the headers pass, so a rejected reply leaves an
    // existing file at that path untouched.
    if (toFile_ && !file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(QStringLiteral("cannot write %1: %2").arg(file_.fileName(), file_.errorString()));
        return false;
    }
    headersAccepted_ = true;
    return true;
}

void UpdateDownload::readChunks() {
    while (reply_ && reply_->bytesAvailable() > 0) {
        if (!acceptHeaders()) return;
        const QByteArray chunk = reply_->read(std::min(ChunkBytes, reply_->bytesAvailable()));
        if (chunk.isEmpty()) return;
        // This is checked before the write, so no byte past the announced length reaches the file
        // or the body.
        if (received_ + chunk.size() > total_) {
            fail(QStringLiteral("body longer than its Content-Length"));
            return;
        }
        if (toFile_) {
            if (file_.write(chunk) != chunk.size()) {
                fail(QStringLiteral("cannot write %1: %2").arg(file_.fileName(), file_.errorString()));
                return;
            }
        } else {
            body_.append(chunk);
        }
        received_ += chunk.size();
        // A progress slot may destroy this object; the guard stops the loop before it touches
        // freed members.
        QPointer<UpdateDownload> self(this);
        emit progress(received_, total_);
        if (!self) return;
    }
}

void UpdateDownload::onFinished() {
    if (!reply_) return;
    if (reply_->error() != QNetworkReply::NoError) {
        fail(QStringLiteral("transfer failed: %1").arg(reply_->errorString()));
        return;
    }
    readChunks();
    if (!reply_) return; // failed while reading the rest
    // With no body bytes, readChunks never checked the headers, so they are checked here before
    // the count is compared.
    if (!acceptHeaders()) return;
    if (received_ != total_) {
        fail(QStringLiteral("received %1 of %2 bytes").arg(received_).arg(total_));
        return;
    }
    if (toFile_) {
        const bool flushed = file_.flush();
        file_.close();
        if (!flushed || file_.error() != QFileDevice::NoError) {
            file_.remove();
            detachReply(false);
            error_ = QStringLiteral("cannot write %1").arg(file_.fileName());
            emit finished(false);
            return;
        }
    }
    detachReply(false);
    emit finished(true);
}

void UpdateDownload::fail(const QString& why) {
    error_ = why;
    detachReply(true);
    // Only a file this download opened is removed.
    if (toFile_ && file_.isOpen()) {
        file_.close();
        file_.remove();
    }
    body_.clear();
    emit finished(false);
}

// The reply is disconnected before the abort, so its finished signal cannot re-enter onFinished.
// It is deleted later because this can run inside one of its own signals.
void UpdateDownload::detachReply(bool abort) {
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    if (abort && reply->isRunning()) reply->abort();
    reply->deleteLater();
}

} // namespace platform
