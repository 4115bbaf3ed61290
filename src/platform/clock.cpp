/*
 * Every reading adds a stored millisecond offset to the time source's reading. The setters only
 * recompute that offset, and setDate and setTime take the untouched part from the current reading
 * first.
 */
#include "clock.h"

namespace platform {

ProgramClock::ProgramClock(std::shared_ptr<TimeSource> source) : source_(std::move(source)) {}

QDateTime ProgramClock::now() const { return source_->systemNow().addMSecs(offset_ms_); }

double ProgramClock::secondsSinceMidnight() const {
    return now().time().msecsSinceStartOfDay() / 1000.0;
}

void ProgramClock::setNow(const QDateTime& serverNow) {
    QDateTime whole = serverNow;
    whole.setTime(QTime(serverNow.time().hour(), serverNow.time().minute(), serverNow.time().second()));
    // Example: system 10:00:00.400, server 12:00:00.900. The server time is cut to 12:00:00, the
    // offset is 7199600 + 400 = 7200000, and now() reads 12:00:00.400.
    const QDateTime sys = source_->systemNow();
    // Keep the fraction of the running second so readings stay monotonic within it.
    offset_ms_ = sys.msecsTo(whole) + (sys.time().msec());
}

void ProgramClock::setDate(const QDate& date) {
    QDateTime n = now();
    setNow(QDateTime(date, n.time()));
}

void ProgramClock::setTime(const QTime& t) {
    QDateTime n = now();
    setNow(QDateTime(n.date(), t));
}

void ProgramClock::setSource(std::shared_ptr<TimeSource> source) { source_ = std::move(source); }

ProgramClock& clock() {
    static ProgramClock c(std::make_shared<SystemTimeSource>());
    return c;
}

} // namespace platform
