#pragma once
// The keystroke-timing rule of every card scan. A card reader types a card's
// code as keystrokes; a scan is taken only when its keys come at a reader's
// speed. The rule reads the clock in whole seconds: every key's elapsed time is
// 1000 times the difference of the whole-second readings of the scan's first
// key and of this key, and a scan is refused when that is above the site's
// limit. With a limit under 1000 a scan is refused exactly when one of its keys
// falls into a later clock second than its first key.
//
// A refused scan drops the key that refused it and the rest of its keys: the
// keys that follow without a pause (less than the site's burst gap after the
// key before) are dropped silently, so the tail of a refused scan never starts
// a scan of its own and never misaligns the next scan. A key that comes after a
// pause and finds an unfinished scan that is too old refuses that scan and
// starts a new one.
//
// Pure logic: the time of each key comes in with the key; the caller shows the
// refusal message (information icon, title "Kestrel") and runs its action.
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace calculation {

// What one scanning place asks of the rule.
struct CardReaderSite {
    int length = 16;      // characters of a full scan
    int limitMs = 300;    // largest elapsed time still accepted
    QString message;      // shown when a scan is refused
    // Keys closer than this to the key before belong to the same run of keys;
    // after a refusal that run is dropped.
    int burstGapMs = 500;
};

namespace card_sites {
// The login card of the login window.
CardReaderSite loginCard();
// The customer card of the card-scan window.
CardReaderSite customerCard();
// The card balance and top-up window.
CardReaderSite cardBalance();
// The card ledger window (key codes of key releases while its card box has the focus).
CardReaderSite cardLedger();
} // namespace card_sites

class CardReaderInput {
public:
    enum class Outcome {
        Collecting, // the key was taken; the scan goes on
        Accepted,   // a full scan: text holds it
        Refused,    // the scan was refused: message holds the site's message
        Dropped,    // the key belonged to the tail of a refused scan and was dropped
    };
    struct Result {
        Outcome outcome = Outcome::Collecting;
        QString text;    // the full scan (Accepted)
        QString message; // the site's message (Refused)
        bool operator==(const Result&) const = default;
    };
    using Action = std::function<void(const QString& scan)>;
    using RefusalAction = std::function<void(const QString& message)>;

    explicit CardReaderInput(CardReaderSite site, Action onAccepted = {}, RefusalAction onRefused = {});

    // One key: its character (control characters too) and the clock's time of the key.
    // The state is brought up to date before an action runs, so an action that
    // yields to the message loop may feed further keys safely.
    Result feed(QChar key, const QDateTime& at);
    // Feeds every character of text at the same moment (tools and tests).
    Result feedAll(const QString& text, const QDateTime& at);

    // Empties the state (when a scanning window opens).
    void reset();

    const QString& buffer() const { return buffer_; }
    bool scanning() const { return start_.has_value(); }
    const CardReaderSite& site() const { return site_; }

private:
    static qint64 wholeSecond(const QDateTime& t);
    bool sameRun(const QDateTime& at) const;

    CardReaderSite site_;
    Action onAccepted_;
    RefusalAction onRefused_;
    QString buffer_;                 // the scan in progress
    std::optional<QDateTime> start_; // the time of its first key
    std::optional<QDateTime> lastKey_;
    bool droppingTail_ = false;
};

} // namespace calculation
