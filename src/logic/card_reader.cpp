#include "card_reader.h"

namespace calculation {

namespace card_sites {
CardReaderSite loginCard() { return {10, 300, QStringLiteral("Proper Scan your LoginCard!!!")}; }
CardReaderSite customerCard() { return {16, 300, QStringLiteral("Proper Scan your Card!!!")}; }
CardReaderSite cardBalance() { return {16, 500, QStringLiteral("Proper Scan your Card!!!")}; }
CardReaderSite cardLedger() { return {16, 1, QStringLiteral("Proper Scan your Card!!!")}; }
} // namespace card_sites

CardReaderInput::CardReaderInput(CardReaderSite site, Action onAccepted, RefusalAction onRefused)
    : site_(std::move(site)), onAccepted_(std::move(onAccepted)), onRefused_(std::move(onRefused)) {}

qint64 CardReaderInput::wholeSecond(const QDateTime& t) {
    const qint64 ms = t.toMSecsSinceEpoch();
    // Floor, so that times before the epoch read their second correctly too.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

bool CardReaderInput::sameRun(const QDateTime& at) const {
    if (!lastKey_) return false;
    const qint64 gap = lastKey_->msecsTo(at);
    return gap >= 0 && gap < site_.burstGapMs;
}

void CardReaderInput::reset() {
    buffer_.clear();
    start_.reset();
    lastKey_.reset();
    droppingTail_ = false;
}

CardReaderInput::Result CardReaderInput::feed(QChar key, const QDateTime& at) {
    const bool inRun = sameRun(at);
    lastKey_ = at;

    // The rest of a refused scan goes with it.
    if (droppingTail_) {
        if (inRun) return {Outcome::Dropped, {}, {}};
        droppingTail_ = false;
    }

    buffer_.append(key);
    qint64 elapsedMs = 0;
    if (!start_)
        start_ = at;
    else
        elapsedMs = 1000 * (wholeSecond(at) - wholeSecond(*start_));

    if (elapsedMs > site_.limitMs) {
        buffer_.clear();
        start_.reset();
        if (inRun) {
            // The key belongs to the refused scan: it and the keys right behind it are dropped.
            droppingTail_ = true;
        } else {
            // The unfinished scan was left waiting; this key, after a pause, starts a new one.
            buffer_.append(key);
            start_ = at;
        }
        if (onRefused_) onRefused_(site_.message);
        return {Outcome::Refused, {}, site_.message};
    }

    if (buffer_.size() == site_.length) {
        const QString scan = buffer_;
        buffer_.clear();
        start_.reset();
        if (onAccepted_) onAccepted_(scan);
        return {Outcome::Accepted, scan, {}};
    }
    return {Outcome::Collecting, {}, {}};
}

CardReaderInput::Result CardReaderInput::feedAll(const QString& text, const QDateTime& at) {
    Result last;
    for (QChar c : text) last = feed(c, at);
    return last;
}

} // namespace calculation
