// The reference server's procedures as the terminal calls them: through the
// project's ODBC layer, logged in as the terminal's login, on a session
// whose clock reads 10:02 of the trading day (10-gram draw 1 and 5-gram
// draw 2 open, 5-gram draw 1 closed). The slots run in order: bookings are
// made before the draws they need are declared.
#include "server_world.h"

#include "platform/failure.h"
#include "platform/settings.h"

#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <thread>

using data::Param;
using kestrel::Failure;
using namespace serverworld;

namespace {
// The five cards from layDownWorld. C1 holds 1000, C2 only 3, C3 500 but blocked, C4 100000 for
// the purchases, and C5 100 for the top-up and overdraw slots.
const QString C1 = "T000000000000001", C2 = "T000000000000002", C3 = "T000000000000003",
              C4 = "T000000000000004", C5 = "T000000000000005";
// A barcode: one to twenty upper-case letters or digits. An empty reply never matches.
const QRegularExpression kCode("^[A-Z0-9]{1,20}$");
// The moment text the procedures return: a slash-separated date, then 12-hour time with AM or PM.
const QRegularExpression kMoment("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} [AP]M$");

// TER_TKT_CLAIM takes slip, agent and the fixed stockist TS1, the same stockist book uses. It
// returns the agent's order balance, the win, the credited card, its balance, a moment and a
// message.
std::vector<Param> claimParams(const QString& barcode, const QString& rid) {
    return {Param::text("@tbarcode", barcode, 20), Param::text("@rid", rid, 10), Param::text("@sid", "TS1", 10),
            Param::outNumber("@retorderbal"), Param::outNumber("@netwin"), Param::outText("@card_no", 20),
            Param::outNumber("@card_bal"), Param::outText("@stupdate", 50), Param::outText("@emsg", 100)};
}
// TER_TKT_CANCEL takes the same inputs as a claim and returns the card's refunded balance in
// @retbal.
std::vector<Param> cancelParams(const QString& barcode, const QString& rid) {
    return {Param::text("@tbarcode", barcode, 20), Param::text("@rid", rid, 10), Param::text("@sid", "TS1", 10),
            Param::outNumber("@retbal"), Param::outText("@stupdate", 50), Param::outText("@emsg", 50)};
}
// TER_TKT_DELIVERY returns the purchase quote for a slip: its card, draw, coins, sold price, bill
// amount, both taxes, total, payback, deduction and net.
std::vector<Param> deliveryParams(const QString& barcode, const QString& rid) {
    return {Param::text("@tbarcode", barcode, 20), Param::text("@rid", rid, 10), Param::text("@sid", "TS1", 10),
            Param::outText("@icardno", 20), Param::outInteger("@ddno"), Param::outInteger("@playqty"),
            Param::outNumber("@soldprice"), Param::outNumber("@billamt"), Param::outNumber("@cgst"),
            Param::outNumber("@sgst"), Param::outNumber("@total"), Param::outNumber("@payback"),
            Param::outNumber("@lessbrkg"), Param::outNumber("@net"), Param::outText("@emsg", 100)};
}

// The defaults describe a market buy with no slip: barcode "Market Buy", draw 0, 3 ten-gram coins
// at the day's open price, on C4 for TA01. Each tax is 1.5 % of the net. With no payback and no
// deposit, the amount to pay equals the total.
struct Bill {
    QString barcode = "Market Buy", rid = "TA01", name = "Asha Rao", mobile = "9876543210", card = C4;
    int ddno = 0, qty = 3, weight = 10;
    double price = 1634, net = 4902, cgst = 73.53, sgst = 73.53, total = 5049.06, payback = 0, less = 0,
           pay = 5049.06;
};
// Sends every bill figure as entered. The purchaseRefused rows show that TER_TKT_DEL_CONF checks
// these figures against its own quote. The card's net balance, a moment, the bill number and a
// bill barcode come back.
std::vector<Param> confirmParams(const Bill& b) {
    return {Param::text("@tbarcode", b.barcode, 20), Param::text("@rid", b.rid, 20), Param::text("@sid", "TS1", 20),
            Param::text("@custname", b.name, 100), Param::text("@custmob", b.mobile, 20),
            Param::text("@product", "SILVER", 20), Param::integer("@ddno", b.ddno), Param::integer("@playqty", b.qty),
            Param::integer("@dweight", b.weight), Param::number("@soldprice", b.price), Param::number("@net", b.net),
            Param::number("@cgst", b.cgst), Param::number("@sgst", b.sgst), Param::number("@total", b.total),
            Param::number("@tpayb", b.payback), Param::number("@lesspbamt", b.less),
            Param::number("@tbillamt", b.pay), Param::text("@cardno", b.card, 20), Param::outText("@emsg", 100),
            Param::outNumber("@cardnetbal"), Param::outText("@cdt", 50), Param::outText("@tbill_no", 20),
            Param::outText("@billbar", 20)};
}
// TER_DEP_LESS for a deposit slip: coins, purchase weight 10 and a zero reduction go in. The
// slip's remaining amount comes back in @tbal.
std::vector<Param> depositParams(const QString& barcode, const QString& rid, int coins) {
    return {Param::text("@tbarcode", barcode, 20), Param::text("@rid", rid, 10), Param::integer("@coinqty", coins),
            Param::integer("@purwt", 10), Param::number("@netless", 0), Param::outNumber("@tbal"),
            Param::outText("@emsg", 100)};
}
// TER_CARDBAL_UPDATE moves amount from the agent's balance onto the card; a negative amount moves
// it back. The type defaults to "Dealer", the only type the tests expect to be accepted.
std::vector<Param> topUpParams(const QString& card, const QString& rid, double amount,
                               const QString& type = "Dealer") {
    return {Param::text("@cardno", card, 20), Param::text("@did", rid, 10), Param::text("@utype", type, 10),
            Param::number("@req_amt", amount), Param::outNumber("@cbal"), Param::outNumber("@del_bal"),
            Param::outText("@emsg", 200)};
}
// A failed QVERIFY2 returns from this helper only. The calling slot carries on, but QtTest has
// already marked the test failed.
void requireColumns(const data::Recordset& rows, const QStringList& names) {
    for (const QString& n : names) QVERIFY2(rows.columnIndex(n) >= 0, qPrintable("no column " + n));
}
} // namespace

// Slots run in the order written and depend on one another. Slips booked in initTestCase are
// cancelled, declared, claimed and bought in turn. billNo from purchaseWithDeposit is read by
// billsOfADay. C5's balance after the top-up rows is where the overdraw slot starts. Running a
// slot alone or in another order changes the replies it gets.
class ServerProcedures : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::TerminalEnvironment> env;
    // The session's trading day in yyyy/mm/dd form, sent to every procedure that takes a date.
    QString today;
    // Slips booked before the 10-gram draw 1 is declared with box 05.
    QString slipWin, slipLose, slipBuy, slipOther, slipSmallLimit, slipOpen5, slipRace, slipCancel;
    // Bill number from purchaseWithDeposit, expected as the first row in billsOfADay.
    QString billNo;

    // The shared connection opened in initTestCase, whose session reads 10:02.
    data::ServerConnection& db() { return dataconnection::serverConnection(); }
    // Goes through the admin login, which the operational login cannot replace. A box of 5 is read
    // back as the result "05" in resultsOfADay.
    void declare(int weight, int dno, int box) {
        testing::adminExec(QStringLiteral("CALL declare_result_now('%1', %2, %3, %4)")
                               .arg(today).arg(weight).arg(dno).arg(box));
    }

private slots:
    // Order matters: settings before the connection opens, the session clock before reading today,
    // the day before laying down rows, and the fixture before any booking.
    void initTestCase() {
        if (!testing::TerminalEnvironment::serverAvailable()) QSKIP("no reference server in this run");
        env = std::make_unique<testing::TerminalEnvironment>();
        env->useServer();
        // Pairs the key TERGET_RESULT.3 with TERGET_RESULT_FILTER before the connection opens.
        // resultsOfADay calls TERGET_RESULT with both one and three parameters.
        env->settings().set("procedures/TERGET_RESULT.3", "TERGET_RESULT_FILTER");
        // Results are declared by hand here; the event is switched back on at the end.
        testing::adminExec("ALTER EVENT kestrel_draws DISABLE");
        dataconnection::OpenServerConnection();
        // Must come before sessionDay, so that today is the date this session sees rather than the
        // server's own.
        startSessionAt(db(), 10, 2);
        today = sessionDay(db());
        // Clears the earlier run's slips, ledgers and results for the day, so every balance below
        // starts from the fixture.
        layDownWorld(today);
        // The early result also appears as 10/3 in resultsOfADay and closedDrawsAreDeclared.
        declare(10, 3, 0); // a draw declared before its close takes no more bookings

        // The amount defaults to the coin count, so these bookings take 15 from C1 and 10 from C4.
        // slipWin (3 coins on box 05) will pay 270 and slipLose never wins. slipBuy is quoted and
        // sold, and slipOther and slipSmallLimit belong to TA04. slipOpen5's draw stays undeclared
        // until the last slot, slipRace is the slip two threads claim, and slipCancel is refunded.
        slipWin = book(db(), C1, "TA01", 10, 1, "05 * 3, 17 * 2", 5).barcode;
        slipLose = book(db(), C1, "TA01", 10, 1, "20 * 1", 1).barcode;
        slipBuy = book(db(), C4, "TA01", 10, 1, "05 * 2, 30 * 8", 10).barcode;
        slipOther = book(db(), C1, "TA04", 10, 1, "06 * 1", 1).barcode;
        // This slip can pay 2 x 90 = 180 against TA04's order balance of 100, which claimRefused
        // expects to be refused.
        slipSmallLimit = book(db(), C1, "TA04", 10, 1, "05 * 2", 2).barcode;
        slipOpen5 = book(db(), C1, "TA01", 5, 2, "05 * 1", 1).barcode;
        slipRace = book(db(), C1, "TA01", 10, 1, "05 * 1", 1).barcode;
        slipCancel = book(db(), C1, "TA01", 10, 1, "44 * 4", 4).barcode;
        // A refused booking leaves the barcode empty, which kCode rejects, so a fixture that
        // failed to book fails initTestCase here.
        for (const QString& s : {slipWin, slipLose, slipBuy, slipOther, slipSmallLimit, slipOpen5, slipRace, slipCancel})
            QVERIFY(kCode.match(s).hasMatch());
    }

    void cleanupTestCase() {
        if (testing::TerminalEnvironment::serverAvailable()) testing::adminExec("ALTER EVENT kestrel_draws ENABLE");
    }

    // Books 3 coins for an amount of 3. It expects exactly 3 off C1, both in the reply and through
    // TER_CARDBAL, a barcode of exactly 20 characters, message display "Off" and a null message.
    // The new slip must then appear in both the journal download and the pending list.
    void bookingAccepted() {
        const double before = cardBalance(db(), C1);
        const Booking b = book(db(), C1, "TA01", 10, 1, "07 * 2, 93 * 1", 3);
        QCOMPARE(b.emsg, QString("ok"));
        QCOMPARE(b.balance, before - 3);
        QCOMPARE(cardBalance(db(), C1), before - 3);
        QVERIFY(kCode.match(b.barcode).hasMatch());
        QCOMPARE(b.barcode.size(), 20);
        QCOMPARE(b.msgon, QString("Off"));
        QVERIFY(b.msgNull);

        // The journal download and the status screen's list name it.
        const auto load = db().call("TER_BARCODE_LOAD", {Param::text("@tdate", today, 10), Param::text("@rid", "TA01", 10),
                                                         Param::outText("@emsg", 50)});
        requireColumns(load.rows, {"CARD_NUMBER", "TDATE", "BARCODE", "dr_no", "dtime", "gametype", "weight", "TPLAYED",
                                   "tq", "tamt", "WINAMT", "sp", "WYN", "status"});
        // Keeps the last row with this barcode; -1 means the slip was not listed.
        int row = -1;
        for (int i = 0; i < load.rows.size(); ++i)
            if (load.rows.value(i, "BARCODE").text() == b.barcode) row = i;
        QVERIFY(row >= 0);
        QCOMPARE(load.rows.value(row, "TDATE").toDate().toString("yyyy/MM/dd"), today);
        QCOMPARE(load.rows.value(row, "dtime").text(), QString("10:05:00 AM"));
        // TPLAYED stores the game type followed by the priced list: at 1634, box 07 becomes 1607
        // and box 93 becomes 1593.
        QCOMPARE(load.rows.value(row, "TPLAYED").text(), "SILVER:" + priceListFor("07 * 2, 93 * 1", 1634));
        QCOMPARE(load.rows.value(row, "tq").toInt(), 3);
        // No outcome yet, because draw 1 is declared only in outcomesOnceDeclared.
        QVERIFY(load.rows.value(row, "WINAMT").isNull());

        const auto pend = db().call("TER_PEND_BARNEW", {Param::text("@tdate", today, 20), Param::text("@rid", "TA01", 10),
                                                        Param::outText("@emsg", 50)});
        QCOMPARE(pend.out("@emsg").text(), QString("ok"));
        requireColumns(pend.rows, {"TDATE", "BARCODE", "cardno", "game", "dno", "weight", "tamt", "WINAMT", "status1"});
        // This count check runs before any slot declares, cancels or claims a slip.
        QCOMPARE(pend.rows.size(), load.rows.size());
        const auto bad = db().call("TER_PEND_BARNEW", {Param::text("@tdate", "15-12-2026", 20),
                                                       Param::text("@rid", "TA01", 10), Param::outText("@emsg", 50)});
        // A day written with dashes is refused by a message, not by an exception.
        QCOMPARE(bad.out("@emsg").text(), QString("Invalid Date!!!"));
    }

    // Each row is one refused booking and its exact reply. By 10:02, 5-gram draw 1 has closed and
    // 10-gram draw 3 was declared in initTestCase, so both read as closed. Draws 0 and 68 are
    // invalid, 7 grams is no product, and C2 holds 3 but is asked for 4. The caps sit just below
    // 501 coins for 10 grams and 251 for 5 grams.
    void bookingRefused_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("rid");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("dno");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("qty");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("reply");
        QTest::newRow("blocked agent") << C1 << "TA02" << 10 << 1 << "05 * 1" << 1 << 1.0
                                       << "Terminal Blocked,Contact Kestrel Office!!!";
        QTest::newRow("unknown agent") << C1 << "NOBODY" << 10 << 1 << "05 * 1" << 1 << 1.0
                                       << "Terminal Blocked,Contact Kestrel Office!!!";
        QTest::newRow("board not allowed") << C1 << "TA03" << 10 << 1 << "05 * 1" << 1 << 1.0
                                           << "Sale Not Allowed For This Product!!!";
        QTest::newRow("draw closed") << C1 << "TA01" << 5 << 1 << "05 * 1" << 1 << 1.0 << "Flash Sale Closed!!!";
        QTest::newRow("draw declared") << C1 << "TA01" << 10 << 3 << "05 * 1" << 1 << 1.0 << "Flash Sale Closed!!!";
        QTest::newRow("no draw 0") << C1 << "TA01" << 10 << 0 << "05 * 1" << 1 << 1.0 << "Invalid Flash Sale!!!";
        QTest::newRow("no draw 68") << C1 << "TA01" << 10 << 68 << "05 * 1" << 1 << 1.0 << "Invalid Flash Sale!!!";
        QTest::newRow("no such weight") << C1 << "TA01" << 7 << 1 << "05 * 1" << 1 << 1.0 << "Invalid Product!!!";
        QTest::newRow("unknown card") << "T000000000000099" << "TA01" << 10 << 1 << "05 * 1" << 1 << 1.0
                                      << "Invalid Card Number!!!";
        QTest::newRow("blocked card") << C3 << "TA01" << 10 << 1 << "05 * 1" << 1 << 1.0
                                      << "Card Blocked,Contact Kestrel Office!!!";
        QTest::newRow("balance too low") << C2 << "TA01" << 10 << 1 << "05 * 4" << 4 << 4.0
                                         << "Insufficient Card Balance!!!";
        QTest::newRow("amount not the coins") << C1 << "TA01" << 10 << 1 << "05 * 2" << 2 << 1.0
                                              << "Invalid Booking Amount!!!";
        QTest::newRow("over the 10 g cap") << C4 << "TA01" << 10 << 1 << "05 * 501" << 501 << 501.0
                                           << "Invalid Booking Quantity!!!";
        QTest::newRow("over the 5 g cap") << C4 << "TA01" << 5 << 2 << "05 * 251" << 251 << 251.0
                                          << "Invalid Booking Quantity!!!";
        // The box-list rows share one reply: a box given twice, coins summing to 2 against a
        // quantity of 3, text that is not a box list, and an empty list.
        QTest::newRow("box twice") << C1 << "TA01" << 10 << 1 << "05 * 1, 05 * 1" << 2 << 2.0
                                   << "Invalid Booking Details!!!";
        QTest::newRow("coins not the quantity") << C1 << "TA01" << 10 << 1 << "05 * 1, 06 * 1" << 3 << 3.0
                                                << "Invalid Booking Details!!!";
        QTest::newRow("not a box list") << C1 << "TA01" << 10 << 1 << "5; DROP * 1" << 1 << 1.0
                                        << "Invalid Booking Details!!!";
        QTest::newRow("empty box list") << C1 << "TA01" << 10 << 1 << "" << 1 << 1.0 << "Invalid Booking Details!!!";
    }
    void bookingRefused() {
        QFETCH(QString, card);
        QFETCH(QString, rid);
        QFETCH(int, weight);
        QFETCH(int, dno);
        QFETCH(QString, boxes);
        QFETCH(int, qty);
        QFETCH(double, amount);
        QFETCH(QString, reply);
        // C1, C2 and C4 are read before and after; a refusal must leave each unchanged and return
        // no barcode.
        const double c1 = cardBalance(db(), C1), c2 = cardBalance(db(), C2), c4 = cardBalance(db(), C4);
        // amount is passed separately from qty so that a row can make the two disagree.
        const Booking b = book(db(), card, rid, weight, dno, boxes, qty, amount);
        QCOMPARE(b.emsg, reply);
        QVERIFY(b.barcode.isEmpty());
        QCOMPARE(cardBalance(db(), C1), c1);
        QCOMPARE(cardBalance(db(), C2), c2);
        QCOMPARE(cardBalance(db(), C4), c4);
    }

    // Runs while 10-gram draw 1 is still open. slipCancel's 4 coins return to C1, both in @retbal
    // and on the card.
    void cancelBeforeTheDraw() {
        const double before = cardBalance(db(), C1);
        const auto r = db().call("TER_TKT_CANCEL", cancelParams(slipCancel, "TA01"));
        QCOMPARE(r.out("@emsg").text(), QString("ok"));
        QVERIFY(kMoment.match(r.out("@stupdate").text()).hasMatch());
        QCOMPARE(r.out("@retbal").toDouble(), before + 4);
        QCOMPARE(cardBalance(db(), C1), before + 4);
    }

    // Before draw 1 is declared, the procedure returns no rows and a message other than "OK".
    // After declare(10, 1, 5) it lists TA01's slips on that draw with their outcomes.
    void outcomesOnceDeclared() {
        const auto params = [&](int dno, int weight) {
            return std::vector<Param>{Param::text("@tdate", today, 10), Param::text("@rid", "TA01", 10),
                                      Param::integer("@dno", dno), Param::integer("@dweight", weight),
                                      Param::outText("@emsg", 10)};
        };
        const auto before = db().call("TER_BARCODE_UPDATE", params(1, 10));
        // textOrEmpty lets a null message count as not "OK".
        QVERIFY(before.out("@emsg").textOrEmpty() != "OK");
        QVERIFY(before.rows.empty());

        declare(10, 1, 5);
        const auto after = db().call("TER_BARCODE_UPDATE", params(1, 10));
        QCOMPARE(after.out("@emsg").text(), QString("OK"));
        requireColumns(after.rows, {"BARCODE", "WINAMT", "sp", "WYN", "status"});
        QHash<QString, int> at;
        // Maps each barcode to its row index; a barcode listed twice keeps its last row.
        for (int i = 0; i < after.rows.size(); ++i) at.insert(after.rows.value(i, "BARCODE").text(), i);
        QVERIFY(!at.contains(slipOther)); // another agent's slip
        const int win = at.value(slipWin, -1), lose = at.value(slipLose, -1), cancelled = at.value(slipCancel, -1);
        QVERIFY(win >= 0 && lose >= 0 && cancelled >= 0);
        // Box 05 on an open price of 1634 offers 1605; 3 coins on it pay 3 x 90.
        QCOMPARE(after.rows.value(win, "WINAMT").toDouble(), 270.0);
        QCOMPARE(after.rows.value(win, "sp").toDouble(), 1605.0);
        QCOMPARE(after.rows.value(win, "WYN").text(), QString("Y"));
        QCOMPARE(after.rows.value(win, "status").text(), QString("WIN"));
        QCOMPARE(after.rows.value(lose, "WINAMT").toDouble(), 0.0);
        QCOMPARE(after.rows.value(lose, "WYN").text(), QString("N"));
        QCOMPARE(after.rows.value(lose, "status").text(), QString("NO WIN"));
        // A cancelled slip keeps its row, with a status starting "CANCEL AT:" and nothing won.
        QVERIFY(after.rows.value(cancelled, "status").text().startsWith("CANCEL AT:"));
        QCOMPARE(after.rows.value(cancelled, "WINAMT").toDouble(), 0.0);
    }

    // args chooses the one-parameter or the three-parameter call. "@today" is replaced with the
    // session day, while the word "today" is sent as it stands and must give the same draws. So
    // far only 10-gram draws 1 and 3 have results, because the 5-gram draws are declared only in
    // the last slot.
    void resultsOfADay_data() {
        QTest::addColumn<int>("args");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QStringList>("draws"); // "weight/draw"
        QTest::newRow("today") << 1 << "today" << "" << QStringList{"10/1", "10/3"};
        QTest::newRow("by date") << 1 << "@today" << "" << QStringList{"10/1", "10/3"};
        QTest::newRow("report, all weights") << 3 << "@today" << "ALL" << QStringList{"10/1", "10/3"};
        QTest::newRow("report, 10 grams") << 3 << "@today" << "10" << QStringList{"10/1", "10/3"};
        QTest::newRow("report, 5 grams") << 3 << "@today" << "5" << QStringList{};
        QTest::newRow("a day without results") << 1 << "2001/01/01" << "" << QStringList{};
        QTest::newRow("not a date") << 1 << "yesterday" << "" << QStringList{};
    }
    void resultsOfADay() {
        QFETCH(int, args);
        QFETCH(QString, day);
        QFETCH(QString, weight);
        QFETCH(QStringList, draws);
        if (day == "@today") day = today;
        std::vector<Param> p{Param::text("@Qdate", day, 20)};
        if (args == 3) {
            p.push_back(Param::text("@gtype", "SILVER", 20));
            p.push_back(Param::text("@weight", weight, 10));
        }
        const auto r = db().call("TERGET_RESULT", p);
        QStringList got;
        for (int i = 0; i < r.rows.size(); ++i)
            got << QStringLiteral("%1/%2").arg(r.rows.value(i, "weight").toInt()).arg(r.rows.value(i, "draw_no").toInt());
        // Sorting makes the check independent of row order; the expected lists are already written
        // in sorted order.
        got.sort();
        QCOMPARE(got, draws);
        if (r.rows.empty()) return;
        requireColumns(r.rows, {"draw_no", "weight", "game_type", "result", "sprice", "draw_time", "bonus"});
        // Picks the last row with draw 1 and checks the result declared in outcomesOnceDeclared.
        // Box 05 at an open price of 1634 sells at 1605, as priceListFor gives, with 90 per coin.
        int first = 0;
        for (int i = 0; i < r.rows.size(); ++i)
            if (r.rows.value(i, "draw_no").toInt() == 1) first = i;
        QCOMPARE(r.rows.value(first, "result").text(), QString("05"));
        QCOMPARE(r.rows.value(first, "sprice").toDouble(), 1605.0);
        QCOMPARE(r.rows.value(first, "draw_time").text(), QString("10:05:00 AM"));
        QCOMPARE(r.rows.value(first, "bonus").toDouble(), 90.0);
        QCOMPARE(r.rows.value(first, "game_type").text(), QString("SILVER"));
    }

    // Claims slipWin: 270 goes to C1, and @retorderbal falls from TA01's 100000 to 99730.
    void claimAccepted() {
        const double card = cardBalance(db(), C1);
        const auto r = db().call("TER_TKT_CLAIM", claimParams(slipWin, "TA01"));
        QCOMPARE(r.out("@emsg").text(), QString("ok"));
        QCOMPARE(r.out("@netwin").toDouble(), 270.0);
        QCOMPARE(r.out("@card_no").text(), C1);
        QCOMPARE(r.out("@card_bal").toDouble(), card + 270);
        QCOMPARE(r.out("@retorderbal").toDouble(), 100000.0 - 270);
        QVERIFY(kMoment.match(r.out("@stupdate").text()).hasMatch());
        QCOMPARE(cardBalance(db(), C1), card + 270);
    }

    // These rows depend on earlier slots. "win" was claimed in claimAccepted, "open5" is on 5-gram
    // draw 2 with no result yet, and "cancel" was refunded before its draw. TA03's claim flag is
    // off in the fixture, and "small" would pay 180 against TA04's order balance of 100.
    void claimRefused_data() {
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QString>("rid");
        QTest::addColumn<QString>("reply");
        QTest::newRow("claimed before") << "win" << "TA01" << "PayBack Already Credited!!!";
        QTest::newRow("no payback") << "lose" << "TA01" << "No PayBack On This Slip!!!";
        QTest::newRow("not declared") << "open5" << "TA01" << "Result Not Declared Yet!!!";
        QTest::newRow("cancelled") << "cancel" << "TA01" << "Slip Already Cancelled!!!";
        QTest::newRow("another agent's slip") << "other" << "TA01" << "Slip Not Booked On This Terminal!!!";
        QTest::newRow("unknown barcode") << "NOSUCHSLIP" << "TA01" << "Invalid Barcode!!!";
        QTest::newRow("empty barcode") << "" << "TA01" << "Invalid Barcode!!!";
        QTest::newRow("claims barred") << "win" << "TA03" << "Claim Not Allowed,Contact Kestrel Office!!!";
        QTest::newRow("blocked agent") << "win" << "TA02" << "Terminal Blocked,Contact Kestrel Office!!!";
        QTest::newRow("order balance too small") << "small" << "TA04"
                                                 << "Order Balance Exceeded,Contact Kestrel Office!!!";
    }
    void claimRefused() {
        QFETCH(QString, slip);
        QFETCH(QString, rid);
        QFETCH(QString, reply);
        const QHash<QString, QString> slips{{"win", slipWin}, {"lose", slipLose}, {"open5", slipOpen5},
                                            {"cancel", slipCancel}, {"other", slipOther}, {"small", slipSmallLimit}};
        const double card = cardBalance(db(), C1);
        // Names missing from the map are sent as barcodes themselves, so "NOSUCHSLIP" and the
        // empty string reach the procedure unchanged.
        const auto r = db().call("TER_TKT_CLAIM", claimParams(slips.value(slip, slip), rid));
        QCOMPARE(r.out("@emsg").text(), reply);
        // Every slip in the map is on C1, so an unchanged C1 shows that nothing was credited.
        QCOMPARE(cardBalance(db(), C1), card);
    }

    // Draw 1 is declared by now, so its slips are past cancelling whether or not they were
    // claimed. The agent rows use "open5" because its draw is still open.
    void cancelRefused_data() {
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QString>("rid");
        QTest::addColumn<QString>("reply");
        QTest::newRow("cancelled before") << "cancel" << "TA01" << "Slip Already Cancelled!!!";
        QTest::newRow("draw closed") << "lose" << "TA01" << "Cancel Time Over,Flash Sale Closed!!!";
        QTest::newRow("claimed") << "win" << "TA01" << "Cancel Time Over,Flash Sale Closed!!!";
        QTest::newRow("another agent's slip") << "open5" << "TA04" << "Slip Not Booked On This Terminal!!!";
        QTest::newRow("unknown barcode") << "NOSUCHSLIP" << "TA01" << "Invalid Barcode!!!";
        QTest::newRow("blocked agent") << "open5" << "TA02" << "Terminal Blocked,Contact Kestrel Office!!!";
    }
    void cancelRefused() {
        QFETCH(QString, slip);
        QFETCH(QString, rid);
        QFETCH(QString, reply);
        const QHash<QString, QString> slips{{"win", slipWin}, {"lose", slipLose}, {"open5", slipOpen5},
                                            {"cancel", slipCancel}};
        const double card = cardBalance(db(), C1);
        const auto r = db().call("TER_TKT_CANCEL", cancelParams(slips.value(slip, slip), rid));
        QCOMPARE(r.out("@emsg").text(), reply);
        QCOMPARE(cardBalance(db(), C1), card);
    }

    // Quotes slipBuy. 10 coins at 1605 make 16050, each tax is 1.5 % (240.75), and the total is
    // 16531.5. Its 2 coins on box 05 pay back 2 x 90 = 180, leaving 16351.5 net.
    void purchaseQuote() {
        const auto r = db().call("TER_TKT_DELIVERY", deliveryParams(slipBuy, "TA01"));
        QCOMPARE(r.out("@emsg").text(), QString("ok"));
        QCOMPARE(r.out("@icardno").text(), C4);
        QCOMPARE(r.out("@ddno").toInt(), 1);
        QCOMPARE(r.out("@playqty").toInt(), 10);
        QCOMPARE(r.out("@soldprice").toDouble(), 1605.0);
        QCOMPARE(r.out("@billamt").toDouble(), 16050.0);
        QCOMPARE(r.out("@cgst").toDouble(), 240.75);
        QCOMPARE(r.out("@sgst").toDouble(), 240.75);
        QCOMPARE(r.out("@total").toDouble(), 16531.5);
        QCOMPARE(r.out("@payback").toDouble(), 180.0);
        QCOMPARE(r.out("@net").toDouble(), 16351.5);
    }

    // The same refusals as for claims, plus "open5", whose draw has no result yet.
    void purchaseQuoteRefused_data() {
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QString>("rid");
        QTest::addColumn<QString>("reply");
        QTest::newRow("claimed") << "win" << "TA01" << "PayBack Already Credited!!!";
        QTest::newRow("cancelled") << "cancel" << "TA01" << "Slip Already Cancelled!!!";
        QTest::newRow("not declared") << "open5" << "TA01" << "Result Not Declared Yet!!!";
        QTest::newRow("another agent's slip") << "other" << "TA01" << "Slip Not Booked On This Terminal!!!";
        QTest::newRow("unknown barcode") << "NOSUCHSLIP" << "TA01" << "Invalid Barcode!!!";
        QTest::newRow("blocked agent") << "lose" << "TA02" << "Terminal Blocked,Contact Kestrel Office!!!";
    }
    void purchaseQuoteRefused() {
        QFETCH(QString, slip);
        QFETCH(QString, rid);
        QFETCH(QString, reply);
        const QHash<QString, QString> slips{{"win", slipWin}, {"open5", slipOpen5}, {"cancel", slipCancel},
                                            {"other", slipOther}, {"lose", slipLose}};
        const auto r = db().call("TER_TKT_DELIVERY", deliveryParams(slips.value(slip, slip), rid));
        QCOMPARE(r.out("@emsg").text(), reply);
    }

    // TDEP000001 is TA01's with 1000 left, TDEP000002 is TA04's, and TDEP000003 has nothing left.
    // @tbal is checked only when the reply is "ok".
    void depositSlips_data() {
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QString>("rid");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<double>("left");
        QTest::newRow("available") << "TDEP000001" << "TA01" << "ok" << 1000.0;
        QTest::newRow("another agent's") << "TDEP000002" << "TA01" << "Deposit Slip Not Issued To This Terminal!!!" << 0.0;
        QTest::newRow("used up") << "TDEP000003" << "TA01" << "Deposit Slip Already Used!!!" << 0.0;
        QTest::newRow("unknown") << "TDEP999999" << "TA01" << "Invalid Deposit Slip!!!" << 0.0;
        QTest::newRow("blocked agent") << "TDEP000001" << "TA02" << "Terminal Blocked,Contact Kestrel Office!!!" << 0.0;
    }
    void depositSlips() {
        QFETCH(QString, slip);
        QFETCH(QString, rid);
        QFETCH(QString, reply);
        QFETCH(double, left);
        // purchaseRefused makes the same call before confirming. It then expects a 500 adjustment
        // with no deposit entered to be refused.
        db().call("TER_TEMPDEP_DEL", {Param::text("@rid", rid, 10)});
        const auto r = db().call("TER_DEP_LESS", depositParams(slip, rid, 10));
        QCOMPARE(r.out("@emsg").text(), reply);
        if (reply == "ok") QCOMPARE(r.out("@tbal").toDouble(), left);
    }

    // Each row changes one thing in an otherwise correct bill for slipBuy and names the reply.
    // "market" turns the bill into a market buy priced at 1500 instead of the day's 1634.
    void purchaseRefused_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reply");
        QTest::newRow("other board's weight") << "weight" << "Weight Mismatch,Select Proper Board!!!";
        QTest::newRow("price not the sold price") << "price" << "Bill Figures Mismatch!!!";
        QTest::newRow("tax not the quote") << "tax" << "Bill Figures Mismatch!!!";
        QTest::newRow("another card") << "card" << "Bill Figures Mismatch!!!";
        QTest::newRow("deposit not entered") << "deposit" << "Deposit Adjust Not Valid!!!";
        QTest::newRow("deposit over the limit") << "overlimit" << "Deposit Adjust Not Valid!!!";
        QTest::newRow("net payable not the rest") << "pay" << "Bill Figures Mismatch!!!";
        QTest::newRow("no customer name") << "name" << "Enter Customer Name!!!";
        QTest::newRow("short mobile number") << "mobile" << "Enter Valid Mobile No!!!";
        QTest::newRow("market buy at another price") << "market" << "Coin Price Changed,Try Again!!!";
        QTest::newRow("cancelled slip") << "cancelled" << "Slip Already Cancelled!!!";
        QTest::newRow("blocked agent") << "agent" << "Terminal Blocked,Contact Kestrel Office!!!";
    }
    void purchaseRefused() {
        QFETCH(QString, change);
        QFETCH(QString, reply);
        Bill b;
        b.barcode = slipBuy;
        // This baseline equals the quote that purchaseQuote checks, so only the change named by
        // the row can differ.
        b.ddno = 1, b.qty = 10, b.price = 1605, b.net = 16050, b.cgst = b.sgst = 240.75, b.total = 16531.5;
        b.payback = 180, b.pay = 16351.5;
        // In these lines the commas join the assignments into one statement, so every assignment
        // falls under its if.
        if (change == "weight") b.weight = 5;
        if (change == "price") b.price = 1600, b.net = 16000;
        if (change == "tax") b.cgst = 100;
        if (change == "card") b.card = C1;
        if (change == "deposit") b.less = 500, b.pay -= 500;
        if (change == "overlimit") b.less = 5001, b.pay -= 5001;
        if (change == "pay") b.pay = 100;
        if (change == "name") b.name = "  ";
        if (change == "mobile") b.mobile = "98765";
        // A fresh Bill keeps "Market Buy", draw 0, 3 coins and C4. At 1500 that gives 4500, tax of
        // 67.5 each, and 4635 in all.
        if (change == "market") b = Bill(), b.price = 1500, b.net = 4500, b.cgst = b.sgst = 67.5, b.total = 4635,
                                 b.pay = 4635;
        if (change == "cancelled") b.barcode = slipCancel;
        if (change == "agent") b.rid = "TA02";
        db().call("TER_TEMPDEP_DEL", {Param::text("@rid", "TA01", 10)});
        // b.card is read after the changes, so the "card" row checks C1, the card named in the
        // bill.
        const double card = cardBalance(db(), b.card);
        const auto r = db().call("TER_TKT_DEL_CONF", confirmParams(b));
        QCOMPARE(r.out("@emsg").text(), reply);
        QCOMPARE(cardBalance(db(), b.card), card);
    }

    // Enters TDEP000001's deposit, then buys slipBuy taking 600 of it. The amount paid is 16351.5
    // - 600 = 15751.5, debited from C4.
    void purchaseWithDeposit() {
        db().call("TER_TEMPDEP_DEL", {Param::text("@rid", "TA01", 10)});
        QCOMPARE(db().call("TER_DEP_LESS", depositParams("TDEP000001", "TA01", 10)).out("@emsg").text(), QString("ok"));
        Bill b;
        b.barcode = slipBuy;
        b.ddno = 1, b.qty = 10, b.price = 1605, b.net = 16050, b.cgst = b.sgst = 240.75, b.total = 16531.5;
        b.payback = 180, b.less = 600, b.pay = 16351.5 - 600;
        const double card = cardBalance(db(), C4);
        const auto r = db().call("TER_TKT_DEL_CONF", confirmParams(b));
        QCOMPARE(r.out("@emsg").text(), QString("ok"));
        QCOMPARE(r.out("@cardnetbal").toDouble(), card - 15751.5);
        QCOMPARE(cardBalance(db(), C4), card - 15751.5);
        QVERIFY(kMoment.match(r.out("@cdt").text()).hasMatch());
        billNo = r.out("@tbill_no").text();
        QVERIFY(!billNo.isEmpty() && billNo.size() <= 20);
        QVERIFY(kCode.match(r.out("@billbar").text()).hasMatch());

        // The slip is sold once; the deposit slip keeps what was not adjusted.
        QCOMPARE(db().call("TER_TKT_DEL_CONF", confirmParams(b)).out("@emsg").text(), QString("Slip Already Purchased!!!"));
        // Entering the deposit slip again shows 1000 - 600 = 400 left.
        const auto again = db().call("TER_DEP_LESS", depositParams("TDEP000001", "TA01", 10));
        QCOMPARE(again.out("@emsg").text(), QString("ok"));
        QCOMPARE(again.out("@tbal").toDouble(), 400.0);

        // The bill prints only for TA01; another agent or an unknown number gets no rows.
        const auto printed = db().call("TER_PRINT_BILL", {Param::text("@billno", billNo, 20), Param::text("@rid", "TA01", 10)});
        QCOMPARE(printed.rows.size(), 1);
        requireColumns(printed.rows, {"ddate", "dcardno", "dqty", "dweight", "dsoldp", "dnet", "dcgst", "dsgdt",
                                      "dnetpay", "dpayback", "dlesspbamt", "dtbillamt", "ditem", "dcustname", "dmob",
                                      "dbarcode"});
        // dtbillamt is the amount paid after the deposit, and dbarcode must match the purchase's
        // @billbar.
        QCOMPARE(printed.rows.value(0, "dtbillamt").toDouble(), 15751.5);
        QCOMPARE(printed.rows.value(0, "dlesspbamt").toDouble(), 600.0);
        QCOMPARE(printed.rows.value(0, "dbarcode").text(), r.out("@billbar").text());
        QVERIFY(db().call("TER_PRINT_BILL", {Param::text("@billno", billNo, 20), Param::text("@rid", "TA04", 10)})
                    .rows.empty());
        QVERIFY(db().call("TER_PRINT_BILL", {Param::text("@billno", "BILL-NO", 20), Param::text("@rid", "TA01", 10)})
                    .rows.empty());
    }

    // Buys at the day's open price with no slip. This leaves a second TA01 bill for billsOfADay.
    void marketBuy() {
        Bill b; // 3 coins at 1634: 4902.00, 73.53 + 73.53, 5049.06
        const double card = cardBalance(db(), C4);
        const auto r = db().call("TER_TKT_DEL_CONF", confirmParams(b));
        QCOMPARE(r.out("@emsg").text(), QString("ok"));
        QCOMPARE(r.out("@cardnetbal").toDouble(), card - 5049.06);
    }

    // TA01 has two 10-gram bills today, from purchaseWithDeposit and marketBuy, and none for 5
    // grams.
    void billsOfADay_data() {
        QTest::addColumn<QString>("weight");
        QTest::addColumn<int>("bills");
        QTest::newRow("all") << "ALL" << 2;
        QTest::newRow("10 grams") << "10" << 2;
        QTest::newRow("5 grams") << "5" << 0;
    }
    void billsOfADay() {
        QFETCH(QString, weight);
        QFETCH(int, bills);
        const auto r = db().call("TER_VIEW_BILL", {Param::text("@rid", "TA01", 10), Param::text("@Qdate", today, 20),
                                                   Param::text("@gtype", "ALL", 20), Param::text("@weight", weight, 10)});
        QCOMPARE(r.rows.size(), bills);
        if (!bills) return;
        requireColumns(r.rows, {"TDATE", "BILL_NO", "cardno", "weight", "sp", "qty", "total", "GST", "gtotal", "payback",
                                "DEP_LESS", "NETPAY"});
        // The first row must be the deposit bill, whose tax is 240.75 + 240.75 = 481.5.
        QCOMPARE(r.rows.value(0, "BILL_NO").text(), billNo);
        QCOMPARE(r.rows.value(0, "GST").toDouble(), 481.5);
    }

    // The C5 rows run in order: +200 from the agent, then -100 back, which leaves 200 for
    // concurrentBookingsNeverOverdraw. 5000 is more than TA01 holds, and -5000 is more than the
    // card holds.
    void cardBalanceAndTopUp_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("rid");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("reply");
        QTest::newRow("top-up") << C5 << "TA01" << 200.0 << "Dealer" << "ok";
        QTest::newRow("taken back") << C5 << "TA01" << -100.0 << "Dealer" << "ok";
        QTest::newRow("over the dealer balance") << C5 << "TA01" << 5000.0 << "Dealer" << "Insufficient Dealer Balance!!!";
        QTest::newRow("over the card balance") << C5 << "TA01" << -5000.0 << "Dealer" << "Insufficient Card Balance!!!";
        QTest::newRow("nothing") << C5 << "TA01" << 0.0 << "Dealer" << "Enter Valid Amount!!!";
        QTest::newRow("not a dealer move") << C5 << "TA01" << 10.0 << "Customer" << "Invalid Request!!!";
        QTest::newRow("unknown card") << "T000000000000099" << "TA01" << 10.0 << "Dealer" << "Invalid Card Number!!!";
        QTest::newRow("blocked card") << C3 << "TA01" << 10.0 << "Dealer" << "Card Blocked,Contact Kestrel Office!!!";
        QTest::newRow("blocked agent") << C5 << "TA02" << 10.0 << "Dealer"
                                       << "Terminal Blocked,Contact Kestrel Office!!!";
    }
    void cardBalanceAndTopUp() {
        QFETCH(QString, card);
        QFETCH(QString, rid);
        QFETCH(double, amount);
        QFETCH(QString, type);
        QFETCH(QString, reply);
        // Calls TER_CARDBAL directly instead of cardBalance, which would throw for the unknown
        // card. For a card the procedure does not know, before stays 0 and is never compared.
        const auto seen = db().call("TER_CARDBAL", {Param::text("@cardno", card, 20), Param::text("@did", rid, 10),
                                                    Param::outNumber("@cbal"), Param::outText("@emsg", 100)});
        const bool known = seen.out("@emsg").text() == "ok";
        const double before = known ? seen.out("@cbal").toDouble() : 0;
        const auto r = db().call("TER_CARDBAL_UPDATE", topUpParams(card, rid, amount, type));
        QCOMPARE(r.out("@emsg").text(), reply);
        if (reply != "ok") {
            if (known) QCOMPARE(cardBalance(db(), card), before);
            return;
        }
        QCOMPARE(r.out("@cbal").toDouble(), before + amount);
        QCOMPARE(cardBalance(db(), card), before + amount);
        const auto dealer = db().query("SELECT amount FROM client_info WHERE clientid = ?", {rid});
        // The agent balance returned must equal the amount column after the move.
        QCOMPARE(r.out("@del_bal").toDouble(), dealer.value(0, "amount").toDouble());
    }

    // TA01 has one unredeemed transfer, TUTR0001 for 500. TUTR0002 is TA04's and answers like an
    // unknown id. Redeeming adds the amount to the agent once; a second try is refused but still
    // reports the new balance.
    void onlineTransfers() {
        const auto pending = db().call("online_trf_query", {Param::text("@rid", "TA01", 20), Param::text("@used", "no", 10)});
        QCOMPARE(pending.rows.size(), 1);
        requireColumns(pending.rows, {"TDATE", "ttime", "trid", "tamt", "bank", "redeem_on"});
        QVERIFY(pending.rows.value(0, "redeem_on").isNull());
        const auto redeem = [&](const QString& trid) {
            return db().call("online_vou_update", {Param::text("@rid", "TA01", 20), Param::text("@trid", trid, 50),
                                                   Param::outNumber("@netbal"), Param::outText("@emsg", 100)});
        };
        const double dealer = db().query("SELECT amount FROM client_info WHERE clientid = 'TA01'").value(0, "amount").toDouble();
        const auto ok = redeem("TUTR0001");
        QCOMPARE(ok.out("@emsg").text(), QString("Amount Redeemed Successfully!!!"));
        QCOMPARE(ok.out("@netbal").toDouble(), dealer + 500);
        const auto twice = redeem("TUTR0001");
        QCOMPARE(twice.out("@emsg").text(), QString("Transfer Already Redeemed!!!"));
        QCOMPARE(twice.out("@netbal").toDouble(), dealer + 500);
        QCOMPARE(redeem("TUTR0002").out("@emsg").text(), QString("Invalid Transaction Id!!!"));
        QCOMPARE(redeem("NOSUCH").out("@emsg").text(), QString("Invalid Transaction Id!!!"));
        const auto done = db().call("online_trf_query", {Param::text("@rid", "TA01", 20), Param::text("@used", "yes", 10)});
        QCOMPARE(done.rows.size(), 1);
        QVERIFY(!done.rows.value(0, "redeem_on").isNull());
        QVERIFY(db().call("online_trf_query", {Param::text("@rid", "TA01", 20), Param::text("@used", "no", 10)}).rows.empty());
    }

    // Detail lists each day plus a totals row; summary returns the totals row alone.
    void reports_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("rows");
        QTest::newRow("sale, day by day") << "sale" << "detail" << 2;
        QTest::newRow("sale, total") << "sale" << "summary" << 1;
        QTest::newRow("cash, day by day") << "cash" << "detail" << 2;
        QTest::newRow("cash, total") << "cash" << "summary" << 1;
    }
    void reports() {
        QFETCH(QString, report);
        QFETCH(QString, form);
        QFETCH(int, rows);
        data::CallResult r;
        if (report == "sale")
            r = db().call("WP_SALE_REP_PID", {Param::text("@fdate", today, 10), Param::text("@tdate", today, 10),
                                              Param::text("@rid", "TA01", 10), Param::text("@type", form, 10)});
        else
            r = db().call("TER_CASH_REP", {Param::text("@p_id", "TA01", 10), Param::text("@fdate", today, 10),
                                           Param::text("@tdate", today, 10), Param::text("@rep_type", form, 10)});
        QCOMPARE(r.rows.size(), rows);
        const int last = rows - 1;
        // The totals row is expected last.
        QVERIFY(r.rows.value(last, "TDATE").isNull()); // the totals row
        if (rows == 2) QCOMPARE(r.rows.value(0, "TDATE").toDate().toString("yyyy/MM/dd"), today);
        if (report == "sale") {
            requireColumns(r.rows, {"TDATE", "mrp", "cancel", "netmrp", "pwt", "profit", "net", "coinsale", "tds", "NETPAY"});
            // By now the day has one cancellation of 4 coins (slipCancel) and one claim of 270
            // (slipWin). The slipRace claim comes later, in oneSlipClaimedOnce.
            QCOMPARE(r.rows.value(last, "cancel").toDouble(), 4.0);
            QCOMPARE(r.rows.value(last, "pwt").toDouble(), 270.0);
            QCOMPARE(r.rows.value(last, "netmrp").toDouble(),
                     r.rows.value(last, "mrp").toDouble() - r.rows.value(last, "cancel").toDouble());
        } else {
            requireColumns(r.rows, {"TDATE", "recived", "payment", "cash"});
            // These figures come from the two C5 rows in cardBalanceAndTopUp: 200 received, 100
            // paid back, 100 net.
            QCOMPARE(r.rows.value(last, "recived").toDouble(), 200.0);
            QCOMPARE(r.rows.value(last, "payment").toDouble(), 100.0);
            QCOMPARE(r.rows.value(last, "cash").toDouble(), 100.0);
        }
        // A range with no activity returns no rows at all, not even a totals row.
        const auto none = db().call("TER_CASH_REP", {Param::text("@p_id", "TA01", 10), Param::text("@fdate", "2001/01/01", 10),
                                                     Param::text("@tdate", "2001/01/31", 10), Param::text("@rep_type", form, 10)});
        QVERIFY(none.rows.empty());
    }

    // TER_ON_OFF_ID maps the login id to its agent. layDownWorld removed every loginlog row for
    // TPAN ids, so the logout UPDATE finding exactly one row shows this call wrote one.
    void loginIsRecorded() {
        const auto r = db().call("TER_ON_OFF_ID", {Param::text("@loginid", "TPAN00001A", 20), Param::text("@type", "Retailor", 10),
                                                   Param::outText("@spid", 10), Param::outText("@hostid", 10)});
        QCOMPARE(r.out("@hostid").text(), QString("TA01"));
        // The logout the terminal writes finds the row.
        QCOMPARE(db().execute("UPDATE loginlog SET logouttime = ?, logyn = 'N' WHERE lid = ?", {"15-12-2026 10:30:00", "TPAN00001A"}),
                 qint64(1));
    }

    // Two connections claim one winning slip at once: one credit.
    void oneSlipClaimedOnce() {
        // Each thread opens its own connection and sets it to 10:02, because a new connection
        // starts at the server's clock. Each thread writes only its own replies slot, so no lock
        // is needed. slipRace's single coin on box 05 must pay 90 exactly once.
        const double card = cardBalance(db(), C1);
        const QString text = dataconnection::odbcConnectionText(operationalValues());
        std::vector<QString> replies(2);
        std::vector<std::thread> threads;
        for (int i = 0; i < 2; ++i)
            threads.emplace_back([&, i] {
                data::OdbcConnection c;
                c.open(text, 5);
                startSessionAt(c, 10, 2);
                replies[i] = c.call("TER_TKT_CLAIM", claimParams(slipRace, "TA01")).out("@emsg").textOrEmpty();
            });
        for (auto& t : threads) t.join();
        QCOMPARE(int(std::count(replies.begin(), replies.end(), QString("ok"))), 1);
        QVERIFY(replies[0] == "PayBack Already Credited!!!" || replies[1] == "PayBack Already Credited!!!");
        QCOMPARE(cardBalance(db(), C1), card + 90);
    }

    // Sixteen connections book on one card at once: it never goes below zero.
    void concurrentBookingsNeverOverdraw() {
        const double start = cardBalance(db(), C5); // 200 after the top-up test: 100 + 200 - 100
        const QString text = dataconnection::odbcConnectionText(operationalValues());
        std::atomic<int> booked{0}, refused{0}, other{0};
        std::vector<std::thread> threads;
        // 16 threads make 15 one-coin bookings each on 5-gram draw 2, 240 tries in all. With 200
        // on the card, 200 must succeed, 40 must be refused, and no other reply may appear.
        for (int i = 0; i < 16; ++i)
            threads.emplace_back([&] {
                data::OdbcConnection c;
                c.open(text, 5);
                startSessionAt(c, 10, 2);
                for (int n = 0; n < 15; ++n) {
                    const QString reply = book(c, C5, "TA01", 5, 2, "33 * 1", 1).emsg;
                    if (reply == "ok") ++booked;
                    else if (reply == "Insufficient Card Balance!!!") ++refused;
                    else ++other;
                }
            });
        for (auto& t : threads) t.join();
        QCOMPARE(other.load(), 0);
        // Each success costs 1, so the count must equal the starting balance exactly.
        QCOMPARE(double(booked.load()), start);
        QCOMPARE(refused.load(), 16 * 15 - booked.load());
        QCOMPARE(cardBalance(db(), C5), 0.0);
    }

    // Bookings on different cards at once all go through: none waits on
    // another's slip rows, none is thrown out as a deadlock.
    void concurrentBookingsOnOwnCards() {
        const QString text = dataconnection::odbcConnectionText(operationalValues());
        std::atomic<int> booked{0};
        std::vector<QString> failures(8);
        std::vector<std::thread> threads;
        // Each of 8 threads books 20 times, 4 coins a time, on its own card from T...10 to T...17.
        // All 160 bookings must succeed, and each card must end at 1000 - 80 = 920.
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&, i] {
                // The Failure is caught inside the thread, because an exception leaving a
                // std::thread ends the program; the message is checked after the join instead.
                try {
                    data::OdbcConnection c;
                    c.open(text, 5);
                    startSessionAt(c, 10, 2);
                    for (int n = 0; n < 20; ++n)
                        if (book(c, QStringLiteral("T0000000000000%1").arg(10 + i), "TA01", 5, 2, "05 * 1, 17 * 2, 93 * 1", 4)
                                .emsg == "ok")
                            ++booked;
                } catch (const Failure& f) {
                    failures[i] = f.description();
                }
            });
        for (auto& t : threads) t.join();
        for (const QString& f : failures) QVERIFY2(f.isEmpty(), qPrintable(f));
        QCOMPARE(booked.load(), 8 * 20);
        for (int i = 0; i < 8; ++i) QCOMPARE(cardBalance(db(), QStringLiteral("T0000000000000%1").arg(10 + i)), 1000.0 - 80);
    }

    // What the event runs: every closed draw of the day gets a result.
    void closedDrawsAreDeclared() {
        // Uses the admin login, since the operational login may not call declare_due_results, and
        // sets 10:16. This slot runs last because it also declares 5-gram draw 2, the draw that
        // slipOpen5 and the concurrent bookings use.
        data::OdbcConnection root;
        root.open(testing::TerminalEnvironment::adminConnectionText(), 5);
        startSessionAt(root, 10, 16);
        root.execute("CALL declare_due_results()");
        const auto r = root.query("SELECT WEIGHT AS w, draw_no AS n, result FROM result_details "
                                  "WHERE rdate = CURRENT_DATE ORDER BY WEIGHT, draw_no");
        QStringList got;
        // WEIGHT sorts numerically, so 5 comes before 10; every result must be two digits.
        for (int i = 0; i < r.size(); ++i) {
            got << QStringLiteral("%1/%2").arg(r.value(i, "w").toInt()).arg(r.value(i, "n").toInt());
            QVERIFY(QRegularExpression("^[0-9]{2}$").match(r.value(i, "result").text()).hasMatch());
        }
        // 5 g draws 1 and 2 (10:00, 10:10), 10 g draws 1 and 2 (10:05, 10:15); 10 g draw 3 was declared early.
        QCOMPARE(got, (QStringList{"5/1", "5/2", "10/1", "10/2", "10/3"}));
        const auto event = root.query("SELECT STATUS AS s FROM information_schema.EVENTS "
                                      "WHERE EVENT_SCHEMA = 'kestrel' AND EVENT_NAME = 'kestrel_draws'");
        // The event must still exist; its status is not compared.
        QCOMPARE(event.size(), 1);
    }
};

QTEST_GUILESS_MAIN(ServerProcedures)
#include "test_server_procedures.moc"
