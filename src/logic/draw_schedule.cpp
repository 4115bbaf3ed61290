/*
 * Derives draw numbers and closing times from the board's BoardKind seconds and the draw length
 * kDrawSeconds, working in whole seconds after midnight. draw maps a number to its closing time.
 * openDraw finds the draw that now falls into. rollOver moves a known draw forward past now. The
 * remaining checks compare now's whole second with the board's cut-off seconds.
 */
#include "draw_schedule.h"

#include "formats.h"

namespace boardlogic {

namespace {

constexpr int kSecondsPerDay = 24 * 3600;

int wholeSecond(const QTime& t) { return t.msecsSinceStartOfDay() / 1000; }

QTime timeOfSecond(int second) {
    // A second outside the day gives a null QTime, which draw and rollOver pass on as an invalid
    // closing time.
    if (second < 0 || second >= kSecondsPerDay)
        return {};
    return QTime::fromMSecsSinceStartOfDay(second * 1000);
}

} // namespace

QString Draw::name() const { return DrawSchedule::drawName(number); }

QString Draw::closingText() const { return DrawSchedule::drawTimeText(closing); }

QTime DrawSchedule::firstDraw() const { return timeOfSecond(kind_.firstDrawSecond); }
QTime DrawSchedule::dayEnd() const { return timeOfSecond(kind_.dayEndSecond); }
QTime DrawSchedule::saleClose() const { return timeOfSecond(kind_.saleCloseSecond); }
QTime DrawSchedule::clockStop() { return timeOfSecond(kClockStopSecond); }

int DrawSchedule::lastDrawOfDay() const {
    // Counts the draws whose closing second still lies before midnight, that is, the largest n
    // with first + (n - 1) * kDrawSeconds at most 86399.
    return (kSecondsPerDay - 1 - kind_.firstDrawSecond) / kDrawSeconds + 1;
}

Draw DrawSchedule::draw(int number) const {
    if (number < 1 || number > lastDrawOfDay())
        return Draw{number, QTime()};
    return Draw{number, timeOfSecond(kind_.firstDrawSecond + (number - 1) * kDrawSeconds)};
}

Draw DrawSchedule::openDraw(const QTime& now) const {
    const int s = wholeSecond(now);
    if (s <= kind_.firstDrawSecond)
        return draw(1);
    // Uses ceiling division, so a time exactly on a closing second stays with that draw. One
    // second later gives the next draw; one second after draw 1 closes, n is 2.
    const int n = 1 + (s - kind_.firstDrawSecond + kDrawSeconds - 1) / kDrawSeconds;
    // After the last closing of the day, the open draw wraps to draw 1.
    return draw(n > lastDrawOfDay() ? 1 : n);
}

RollOver DrawSchedule::rollOver(int drawNo, const QTime& closing, const QTime& now) const {
    RollOver r{Draw{drawNo, closing}, 0};
    if (!closing.isValid())
        return r;
    const int c = wholeSecond(closing);
    const int s = wholeSecond(now);
    if (s <= c)
        return r;
    // Counts the closings that now has passed, rounded up. One second past the closing gives 1,
    // and exactly one draw length past still gives 1.
    r.passed = (s - c + kDrawSeconds - 1) / kDrawSeconds;
    r.draw.number = drawNo + r.passed;
    // The new closing is null when it would fall at or after midnight.
    r.draw.closing = timeOfSecond(c + r.passed * kDrawSeconds);
    return r;
}

bool DrawSchedule::boardLogicRuns(const QTime& now) const {
    return wholeSecond(now) <= kind_.dayEndSecond;
}

bool DrawSchedule::saleOpen(const QTime& now) const {
    return wholeSecond(now) <= kind_.saleCloseSecond;
}

bool DrawSchedule::clockRuns(const QTime& now) { return wholeSecond(now) <= kClockStopSecond; }

QString DrawSchedule::drawName(int number) {
    return QStringLiteral("SILVER_") + QString::number(number);
}

QString DrawSchedule::drawTimeText(const QTime& t) { return formats::drawTime(t); }

QTime DrawSchedule::drawTimeFromText(const QString& text) {
    return QTime::fromString(text.trimmed(), QStringLiteral("h:mm:ss AP"));
}

} // namespace boardlogic
