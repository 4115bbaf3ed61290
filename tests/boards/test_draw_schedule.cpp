/*
 * Checks the draw-schedule arithmetic for the 10-gram and 5-gram boards. The tests cover which
 * draw is open at a given time of day, looking up a draw by its number, and rolling forward when
 * the clock passes a closing time. They also check the day-phase flags and the text form of
 * closing times. Every check is data-driven: each row names a board kind, a time or a draw number,
 * and the values the schedule must produce. Times are parsed from short strings by two helpers, so
 * the rows stay readable down to the millisecond.
 */
#include "logic/draw_schedule.h"

#include <QtTest>

using namespace boardlogic;

// Lets QTest data columns and QFETCH carry a pointer to a board kind.
Q_DECLARE_METATYPE(const boardlogic::BoardKind*)

namespace {
// Parses with milliseconds, for rows that probe the last fraction of a second.
QTime at(const char* text) { return QTime::fromString(QString::fromLatin1(text), QStringLiteral("HH:mm:ss.zzz")); }
// Parses whole seconds only, which covers most rows.
QTime hms(const char* text) { return QTime::fromString(QString::fromLatin1(text), QStringLiteral("HH:mm:ss")); }
} // namespace

class DrawScheduleTest : public QObject {
    Q_OBJECT
private slots:
    // The draw a board shows when it loads at a time of day.
    void openDraw_data() {
        // On the 10-gram board, draw n closes 10(n − 1) minutes after 10:05 AM. So draw 13 closes
        // at 12:05 PM, draw 67 at 9:05 PM and draw 84 at 11:55 PM. The 5-gram board runs five
        // minutes earlier, from 10:00 AM.
        QTest::addColumn<const BoardKind*>("kind");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("closing");
        const BoardKind* g10 = &kBoard10;
        const BoardKind* g5 = &kBoard5;
        QTest::newRow("10g midnight") << g10 << hms("00:00:00") << 1 << "10:05:00 AM";
        QTest::newRow("10g small hours") << g10 << hms("07:00:00") << 1 << "10:05:00 AM";
        QTest::newRow("10g at first draw") << g10 << hms("10:05:00") << 1 << "10:05:00 AM";
        // The whole closing second still belongs to the draw, so 10:05:00.999 is draw 1 and
        // 10:05:01 is draw 2.
        QTest::newRow("10g within the second") << g10 << at("10:05:00.999") << 1 << "10:05:00 AM";
        QTest::newRow("10g one second after") << g10 << hms("10:05:01") << 2 << "10:15:00 AM";
        QTest::newRow("10g noon hour") << g10 << hms("11:55:01") << 13 << "12:05:00 PM";
        QTest::newRow("10g afternoon") << g10 << hms("13:10:00") << 20 << "1:15:00 PM";
        QTest::newRow("10g last closing draw") << g10 << hms("21:05:00") << 67 << "9:05:00 PM";
        // Draws keep being numbered after the day end: 21:30 falls in draw 70, which closes at
        // 9:35 PM.
        QTest::newRow("10g after the day end") << g10 << hms("21:30:00") << 70 << "9:35:00 PM";
        QTest::newRow("10g last draw of the count") << g10 << hms("23:55:00") << 84 << "11:55:00 PM";
        // Once draw 84 has closed, the open draw wraps back to draw 1 with the morning closing
        // time.
        QTest::newRow("10g after the count") << g10 << hms("23:55:01") << 1 << "10:05:00 AM";
        QTest::newRow("10g last second of the day") << g10 << at("23:59:59.999") << 1 << "10:05:00 AM";
        QTest::newRow("5g before the first draw") << g5 << hms("09:50:30") << 1 << "10:00:00 AM";
        QTest::newRow("5g at first draw") << g5 << hms("10:00:00") << 1 << "10:00:00 AM";
        QTest::newRow("5g noon") << g5 << hms("11:50:01") << 13 << "12:00:00 PM";
        QTest::newRow("5g last closing draw") << g5 << hms("21:00:00") << 67 << "9:00:00 PM";
        QTest::newRow("5g after last closing draw") << g5 << hms("21:00:01") << 68 << "9:10:00 PM";
        QTest::newRow("5g last draw of the count") << g5 << hms("23:50:00") << 84 << "11:50:00 PM";
        QTest::newRow("5g after the count") << g5 << hms("23:50:01") << 1 << "10:00:00 AM";
    }
    void openDraw() {
        QFETCH(const BoardKind*, kind);
        QFETCH(QTime, now);
        QFETCH(int, number);
        QFETCH(QString, closing);
        // Besides the number and closing text, the draw's name is the number behind "SILVER_".
        const Draw d = DrawSchedule(*kind).openDraw(now);
        QCOMPARE(d.number, number);
        QCOMPARE(d.closingText(), closing);
        QCOMPARE(d.name(), QStringLiteral("SILVER_%1").arg(number));
    }

    // Draw numbers outside 1 to 84 have no closing time. On the 5-gram board, draw 85 would close
    // at midnight, so it is invalid as well.
    void draws_data() {
        QTest::addColumn<const BoardKind*>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("closing");  // empty: no such draw
        QTest::newRow("10g 1") << &kBoard10 << 1 << "10:05:00 AM";
        QTest::newRow("10g 67") << &kBoard10 << 67 << "9:05:00 PM";
        QTest::newRow("10g 84") << &kBoard10 << 84 << "11:55:00 PM";
        QTest::newRow("10g 85") << &kBoard10 << 85 << "";
        QTest::newRow("10g 0") << &kBoard10 << 0 << "";
        QTest::newRow("5g 67") << &kBoard5 << 67 << "9:00:00 PM";
        QTest::newRow("5g 84") << &kBoard5 << 84 << "11:50:00 PM";
        QTest::newRow("5g 85 would be midnight") << &kBoard5 << 85 << "";
    }
    void draws() {
        QFETCH(const BoardKind*, kind);
        QFETCH(int, number);
        QFETCH(QString, closing);
        const Draw d = DrawSchedule(*kind).draw(number);
        // Validity must match whether the row expects a closing text. Text is compared only for
        // valid draws.
        QCOMPARE(d.valid(), !closing.isEmpty());
        if (d.valid())
            QCOMPARE(d.closingText(), closing);
    }

    // drawName is static and needs no board kind.
    void names() {
        QCOMPARE(DrawSchedule::drawName(7), QStringLiteral("SILVER_7"));
        QCOMPARE(DrawSchedule::drawName(67), QStringLiteral("SILVER_67"));
    }

    // Worked rollover: from draw 1 (closing 10:05), a clock of 10:35:00 gives draw 4 with 3
    // passed, because reaching a closing time exactly stays on that draw. At 10:35:01 it gives
    // draw 5 with 4 passed. "X:X:X" parses to no time, so draw 68 stays put with nothing passed.
    // Passing draw 84 yields draw 85 with an invalid closing time.
    void rollOver_data() {
        QTest::addColumn<int>("drawNo");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("newClosing");  // empty: invalid
        QTest::addColumn<int>("passed");
        QTest::newRow("at the closing time") << 1 << "10:05:00 AM" << hms("10:05:00") << 1 << "10:05:00 AM" << 0;
        QTest::newRow("before it") << 1 << "10:05:00 AM" << hms("10:02:57") << 1 << "10:05:00 AM" << 0;
        QTest::newRow("next second") << 1 << "10:05:00 AM" << hms("10:05:01") << 2 << "10:15:00 AM" << 1;
        QTest::newRow("clock jumped three draws")
            << 1 << "10:05:00 AM" << hms("10:35:00") << 4 << "10:35:00 AM" << 3;
        QTest::newRow("clock jumped past a draw") << 1 << "10:05:00 AM" << hms("10:35:01") << 5 << "10:45:00 AM" << 4;
        QTest::newRow("after draw 67") << 67 << "9:05:00 PM" << hms("21:05:01") << 68 << "9:15:00 PM" << 1;
        QTest::newRow("noon") << 12 << "11:55:00 AM" << hms("11:55:02") << 13 << "12:05:00 PM" << 1;
        QTest::newRow("day closed label") << 68 << "X:X:X" << hms("21:10:00") << 68 << "" << 0;
        QTest::newRow("would pass midnight") << 84 << "11:55:00 PM" << hms("23:59:00") << 85 << "" << 1;
    }
    void rollOver() {
        QFETCH(int, drawNo);
        QFETCH(QString, closing);
        QFETCH(QTime, now);
        QFETCH(int, number);
        QFETCH(QString, newClosing);
        QFETCH(int, passed);
        // Every rollover row is checked against the 10-gram board.
        const RollOver r =
            DrawSchedule(kBoard10).rollOver(drawNo, DrawSchedule::drawTimeFromText(closing), now);
        QCOMPARE(r.draw.number, number);
        QCOMPARE(r.passed, passed);
        QCOMPARE(r.draw.closing.isValid(), !newClosing.isEmpty());
        if (r.draw.closing.isValid())
            QCOMPARE(r.draw.closingText(), newClosing);
    }

    // Board logic runs until 10 seconds after the last closing draw (21:05:10 for 10 grams, up to
    // 21:00:10.9 for 5 grams). The clock runs through 21:30:00. The sale stays open through
    // 22:35:00 for 10 grams and 22:30:00 for 5 grams, each including that second.
    void dayTimes_data() {
        QTest::addColumn<const BoardKind*>("kind");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("boardRuns");
        QTest::addColumn<bool>("saleOpen");
        QTest::addColumn<bool>("clockRuns");
        QTest::newRow("10g day end") << &kBoard10 << hms("21:05:10") << true << true << true;
        QTest::newRow("10g after day end") << &kBoard10 << hms("21:05:11") << false << true << true;
        QTest::newRow("5g day end") << &kBoard5 << at("21:00:10.900") << true << true << true;
        QTest::newRow("5g after day end") << &kBoard5 << hms("21:00:11") << false << true << true;
        QTest::newRow("clock stop") << &kBoard10 << hms("21:30:00") << false << true << true;
        QTest::newRow("after clock stop") << &kBoard10 << hms("21:30:01") << false << true << false;
        QTest::newRow("10g sale close") << &kBoard10 << hms("22:35:00") << false << true << false;
        QTest::newRow("10g after sale close") << &kBoard10 << hms("22:35:01") << false << false << false;
        QTest::newRow("5g sale close") << &kBoard5 << hms("22:30:00") << false << true << false;
        QTest::newRow("5g after sale close") << &kBoard5 << hms("22:30:01") << false << false << false;
        QTest::newRow("morning") << &kBoard5 << hms("08:00:00") << true << true << true;
    }
    void dayTimes() {
        QFETCH(const BoardKind*, kind);
        QFETCH(QTime, now);
        QFETCH(bool, boardRuns);
        QFETCH(bool, saleOpen);
        QFETCH(bool, clockRuns);
        const DrawSchedule s(*kind);
        QCOMPARE(s.boardLogicRuns(now), boardRuns);
        QCOMPARE(s.saleOpen(now), saleOpen);
        // clockRuns is static and the same for both boards.
        QCOMPARE(DrawSchedule::clockRuns(now), clockRuns);
    }

    // Closing text uses a 12-hour hour without a leading zero, plus AM or PM. "X:X:X" and the
    // empty string both parse to a null QTime.
    void drawTimeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
        QTest::newRow("morning") << "10:05:00 AM" << hms("10:05:00");
        QTest::newRow("one-digit hour") << "1:15:00 PM" << hms("13:15:00");
        QTest::newRow("noon hour") << "12:05:00 PM" << hms("12:05:00");
        QTest::newRow("day closed") << "X:X:X" << QTime();
        QTest::newRow("empty") << "" << QTime();
    }
    void drawTimeText() {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        QCOMPARE(DrawSchedule::drawTimeFromText(text), time);
        // The text round trip is checked only for times that parsed.
        if (time.isValid())
            QCOMPARE(DrawSchedule::drawTimeText(time), text);
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(DrawScheduleTest)
#include "test_draw_schedule.moc"
