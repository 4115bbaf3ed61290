#pragma once
// The one program clock. The terminal works on the server's time: setting
// the clock from the server stores an offset (server time minus system
// time); every reading of "now" in the program goes through here. The
// machine's own clock is never changed.
#include <QDateTime>
#include <memory>

namespace platform {

// Where the system time comes from: the machine in production, a hand-stepped
// value in tests.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual QDateTime systemNow() const = 0;
};

class SystemTimeSource : public TimeSource {
public:
    QDateTime systemNow() const override { return QDateTime::currentDateTime(); }
};

class ProgramClock {
public:
    explicit ProgramClock(std::shared_ptr<TimeSource> source);

    QDateTime now() const;
    QDate today() const { return now().date(); }
    QTime time() const { return now().time(); }
    // Seconds since midnight with fractions, as the classic Timer function.
    double secondsSinceMidnight() const;

    // Makes "now" read as the given server time from this moment on (to the second).
    void setNow(const QDateTime& serverNow);
    // Sets only the date part, keeping the time of day.
    void setDate(const QDate& date);
    // Sets only the time of day, keeping the date.
    void setTime(const QTime& time);
    qint64 offsetMs() const { return offset_ms_; }
    void resetOffset() { offset_ms_ = 0; }

    void setSource(std::shared_ptr<TimeSource> source);

private:
    std::shared_ptr<TimeSource> source_;
    qint64 offset_ms_ = 0;
};

// The process-wide clock.
ProgramClock& clock();

} // namespace platform
