#pragma once
// Test doubles of the platform services.
#include "platform/clock.h"
#include "platform/messages.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <deque>

namespace testing {

// A system time the test steps by hand.
class FakeTimeSource : public platform::TimeSource {
public:
    explicit FakeTimeSource(QDateTime start = QDateTime(QDate(2026, 12, 15), QTime(10, 2, 0)))
        : now_(std::move(start)) {}
    QDateTime systemNow() const override { return now_; }
    void set(const QDateTime& t) { now_ = t; }
    void advanceMs(qint64 ms) { now_ = now_.addMSecs(ms); }

private:
    QDateTime now_;
};

// Installs a fake time source on the program clock and clears its offset;
// restores the system source when it goes.
class ScopedFakeClock {
public:
    explicit ScopedFakeClock(QDateTime start = QDateTime(QDate(2026, 12, 15), QTime(10, 2, 0)));
    ~ScopedFakeClock();
    FakeTimeSource& source() { return *source_; }

private:
    std::shared_ptr<FakeTimeSource> source_;
};

// Records every message and answers from a script (default: Ok / Yes).
class RecordingMessages : public platform::MessageService {
public:
    struct Shown {
        QString title, text;
        platform::MsgIcon icon;
        platform::MsgButtons buttons;
    };
    platform::MsgAnswer show(const QString& title, const QString& text, platform::MsgIcon icon,
                             platform::MsgButtons buttons) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& initial,
                                 bool secret) override;

    QList<Shown> shown;
    std::deque<platform::MsgAnswer> answers;
    std::deque<std::optional<QString>> inputs;
    QStringList texts() const;
    void clear() { shown.clear(); }
};

// Installs a recorder as the message service for the scope.
class ScopedMessages {
public:
    ScopedMessages();
    ~ScopedMessages();
    RecordingMessages& operator*() { return *rec_; }
    RecordingMessages* operator->() { return rec_.get(); }

private:
    std::shared_ptr<RecordingMessages> rec_;
};

} // namespace testing
