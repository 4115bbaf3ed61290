#pragma once
// The day's draws of one board: draw n closes at the first draw time plus
// 10 x (n - 1) minutes and is named "SILVER_" followed by n. Times of day are
// taken to the whole second; "now" is always passed in.
#include "board_kind.h"

#include <QString>
#include <QTime>

namespace boardlogic {

struct Draw {
    int number = 0;
    QTime closing;  // invalid when no such draw exists that day

    bool valid() const { return number >= 1 && closing.isValid(); }
    // "SILVER_" followed by the number.
    QString name() const;
    // The closing time as "H:MM:SS AM/PM".
    QString closingText() const;
};

struct RollOver {
    Draw draw;        // the board's open draw after the roll-over
    int passed = 0;   // draws that closed since the closing time given
};

class DrawSchedule {
public:
    static constexpr int kDrawSeconds = 600;
    static constexpr int kLastClosingDraw = 67;   // no later draw of the day closes
    static constexpr int kClockStopSecond = 21 * 3600 + 30 * 60;  // 21:30:00, both boards

    explicit DrawSchedule(const BoardKind& kind) : kind_(kind) {}

    QTime firstDraw() const;
    QTime dayEnd() const;     // board logic runs while now is at or before it
    QTime saleClose() const;  // bookings are taken while now is at or before it
    static QTime clockStop();

    // Number of the last draw whose closing time lies within the day (84).
    int lastDrawOfDay() const;

    // Draw n, invalid when n is below 1 or its time would pass midnight.
    Draw draw(int number) const;

    // The draw open at now: the one with the earliest closing time at or
    // after now; a time equal to a closing time still belongs to that draw.
    // Any time before the first draw gives draw 1; so does a time after the
    // day's last draw (after 23:55:00 or 23:50:00), whose next draw is the
    // first one of the next day. No day close applies here.
    Draw openDraw(const QTime& now) const;

    // The roll-over of the draw clock: while now is after the closing time,
    // the closing time moves 10 minutes on and the number up by one. Several
    // draws pass at once when the clock has jumped. A closing time that would
    // pass midnight comes back invalid; an invalid closing time rolls nothing.
    RollOver rollOver(int drawNo, const QTime& closing, const QTime& now) const;

    bool boardLogicRuns(const QTime& now) const;  // now <= dayEnd()
    bool saleOpen(const QTime& now) const;        // now <= saleClose()
    static bool clockRuns(const QTime& now);      // now <= 21:30:00

    // "SILVER_" followed by the number.
    static QString drawName(int number);
    // "H:MM:SS AM/PM" and back (an invalid time when the text is not one).
    static QString drawTimeText(const QTime& t);
    static QTime drawTimeFromText(const QString& text);

private:
    BoardKind kind_;
};

// What the board's draw labels show after its day close.
inline const QString kDayClosedGameName = QStringLiteral("Bid Closed");
inline const QString kDayClosedDrawTime = QStringLiteral("X:X:X");
inline const QString kDayClosedCountdown = QStringLiteral("X");

} // namespace boardlogic
