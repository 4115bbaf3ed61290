// The login downloads that refill the local day cache, against procedures of
// the test's own on the reference server (so the rows are exactly known).
#include "doubles.h"
#include "environment.h"

#include "data/calculation.h"
#include "data/dataconnection.h"
#include "data/sqlite.h"
#include "data/state.h"
#include "platform/failure.h"
#include "platform/network.h"

#include <QtTest>

using kestrel::Failure;

namespace {

// The local file, failing the n-th insert of a download.
class FailingInserts : public data::SqliteConnection {
public:
    // Passes every call through to the local file except the failAt-th insert that carries
    // parameters, which throws a LocalDatabase Failure before reaching the file.
    explicit FailingInserts(int failAt) : failAt_(failAt) {}
    qint64 execute(const QString& sql, const QVariantList& params) override {
        // Short-circuiting means the counter only advances for parameterised inserts, so inserts
        // with an empty parameter list never count toward failAt.
        if (sql.startsWith("INSERT") && !params.isEmpty() && ++inserts_ == failAt_)
            throw Failure(kestrel::failure::LocalDatabase, "disk I/O error");
        return data::SqliteConnection::execute(sql, params);
    }

private:
    int failAt_;
    int inserts_ = 0;
};

// Returns the first column of every row as text, in the order the query yields them.
QStringList column(data::Connection& c, const QString& sql) {
    QStringList out;
    const auto rs = c.query(sql);
    for (int i = 0; i < rs.size(); ++i) out << rs.value(i, 0).textOrEmpty();
    return out;
}

} // namespace

// Runs the downloads against procedures this test creates on the reference server, so every
// downloaded row is known in advance. The whole test case is skipped when no server is reachable.
class CalculationTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::TerminalEnvironment> env;
    std::unique_ptr<testing::ScopedFakeClock> clock;

    // Opens the local file and the server connection to cache_test. It then seeds one stale row in
    // result_details and one in lastten, so the tests can see whether a download replaced them.
    void openBoth() {
        env->installLocalDatabase();
        dataconnection::OpenLocalConnection();
        dataconnection::serverConnection().open(testing::TerminalEnvironment::adminConnectionText("cache_test"), 5);
        auto& local = dataconnection::localConnection();
        local.execute("INSERT INTO result_details (DRAW_NO, RDATE, WEIGHT, GAME_TYPE, RESULT) VALUES (1, '2026-12-14', 5, 'SILVER', 'old')");
        local.execute("INSERT INTO lastten (CARDNO, TDATE, BARCODE, STATUS) VALUES ('c', '2026-12-14', 'OLDBAR', 'Booked At:x')");
    }

private slots:
    void initTestCase() {
        if (!testing::TerminalEnvironment::serverAvailable()) QSKIP("no reference server in this run");
        testing::adminExec("CREATE DATABASE IF NOT EXISTS cache_test", "mysql");
        // TERGET_RESULT returns its rows first and only then signals a lost connection while
        // fail_switch holds any row, so a failure arrives after data. TER_BARCODE_LOAD filters on
        // the client id and a YYYY/MM/DD date and sets its OUT message. The expected counts follow
        // from the rows: three result rows carry qdate 'today'. For client A1 on the clock's day,
        // B2 is inserted before B1 even though B1 has the earlier time. OTHER belongs to A2, and
        // YESTERDAY falls on another day.
        const char* setup[] = {
            "DROP TABLE IF EXISTS fake_results",
            "CREATE TABLE fake_results (id INT AUTO_INCREMENT PRIMARY KEY, qdate VARCHAR(20), draw_no INT, weight INT, "
            "game_type VARCHAR(10), result VARCHAR(10), sprice DECIMAL(10,2), draw_time VARCHAR(20), bonus DECIMAL(10,2))",
            "DROP TABLE IF EXISTS fake_bookings",
            "CREATE TABLE fake_bookings (id INT AUTO_INCREMENT PRIMARY KEY, rid VARCHAR(10), tdate DATETIME, "
            "card VARCHAR(20), barcode VARCHAR(20), dr_no INT, dtime VARCHAR(20), gametype VARCHAR(10), weight INT, "
            "tplayed TEXT, tq INT, tamt DECIMAL(10,2), winamt DECIMAL(10,2), sp VARCHAR(10), wyn VARCHAR(5), status VARCHAR(40))",
            "DROP TABLE IF EXISTS fail_switch",
            "CREATE TABLE fail_switch (on_off INT)",
            "DROP PROCEDURE IF EXISTS TERGET_RESULT",
            "CREATE PROCEDURE TERGET_RESULT(IN p_qdate VARCHAR(20)) BEGIN "
            "  SELECT draw_no, weight, game_type, result, sprice, draw_time, bonus FROM fake_results "
            "   WHERE qdate = p_qdate ORDER BY id; "
            "  IF (SELECT COUNT(*) FROM fail_switch) > 0 THEN "
            "    SIGNAL SQLSTATE '08S01' SET MESSAGE_TEXT = 'connection lost midway'; END IF; END",
            "DROP PROCEDURE IF EXISTS TER_BARCODE_LOAD",
            "CREATE PROCEDURE TER_BARCODE_LOAD(IN p_tdate VARCHAR(10), IN p_rid VARCHAR(10), OUT p_emsg VARCHAR(50)) BEGIN "
            "  SELECT card AS CARD_NUMBER, tdate AS TDATE, barcode AS BARCODE, dr_no, dtime, gametype, weight, "
            "         tplayed AS TPLAYED, tq, tamt, winamt AS WINAMT, sp, wyn AS WYN, status FROM fake_bookings "
            "   WHERE rid = p_rid AND DATE(tdate) = STR_TO_DATE(p_tdate, '%Y/%m/%d') ORDER BY id; "
            "  SET p_emsg = 'ok'; END",
            "INSERT INTO fake_results (qdate, draw_no, weight, game_type, result, sprice, draw_time, bonus) VALUES "
            " ('today', 1, 5, 'SILVER', ' 07 ', 101.5, '10:00:00 AM', 9), "
            " ('today', 1, 10, 'SILVER', '42', 205, '10:05:00 AM', NULL), "
            " ('today', 2, 5, 'SILVER', '99', 103, '10:10:00 AM', 0), "
            " ('2026/12/14', 9, 5, 'SILVER', '11', 100, '11:20:00 AM', 1)",
            "INSERT INTO fake_bookings (rid, tdate, card, barcode, dr_no, dtime, gametype, weight, tplayed, tq, tamt, "
            " winamt, sp, wyn, status) VALUES "
            " ('A1', '2026-12-15 10:01:02', '1234567890123456', 'B2', 1, '10:05:00 AM', 'SILVER', 10, REPEAT('x', 400), 20, 20, NULL, NULL, NULL, NULL), "
            " ('A1', '2026-12-15 00:00:00', '1234567890123456', 'B1', 1, '10:05:00 AM', 'SILVER', 10, '01-5', 5, 5, 12.5, '205', 'Y', 'WIN'), "
            " ('A2', '2026-12-15 10:00:00', '9', 'OTHER', 1, '10:05:00 AM', 'SILVER', 10, '', 1, 1, NULL, NULL, NULL, NULL), "
            " ('A1', '2026-12-14 10:00:00', '9', 'YESTERDAY', 1, '10:05:00 AM', 'SILVER', 10, '', 1, 1, NULL, NULL, NULL, NULL)",
        };
        // Each setup statement runs as administrator inside cache_test.
        for (const char* sql : setup) testing::adminExec(QString::fromUtf8(sql), "cache_test");
    }

    void init() {
        env = std::make_unique<testing::TerminalEnvironment>();
        // The fake clock's day matches the booking rows' day, and client id A1 selects which
        // bookings come back.
        clock = std::make_unique<testing::ScopedFakeClock>(QDateTime(QDate(2026, 12, 15), QTime(11, 0, 0)));
        state::login().clientid = "A1";
        // Emptying fail_switch makes the results procedure succeed unless a test switches the
        // failure on.
        testing::adminExec("DELETE FROM fail_switch", "cache_test");
    }
    // Releases the clock and environment in the reverse of their creation order.
    void cleanup() {
        clock.reset();
        env.reset();
    }

    // The stale seeded row is gone and exactly the three 'today' rows remain, in server order. '
    // 07 ' is stored trimmed, RDATE takes the program's date rather than the server's qdate text,
    // and a NULL bonus stays NULL.
    void resultsAreRefilledWithTodaysRows() {
        openBoth();
        calculation::DownloadResults();
        auto& local = dataconnection::localConnection();
        const auto rs = local.query("SELECT DRAW_NO, RDATE, WEIGHT, GAME_TYPE, RESULT, SPRICE, DRAW_TIME, BONUS "
                                    "FROM result_details ORDER BY rowid");
        QCOMPARE(rs.size(), 3);
        QCOMPARE(rs.value(0, "RESULT").text(), QString("07")); // trimmed
        QCOMPARE(rs.value(0, "RDATE").toDate(), QDate(2026, 12, 15)); // the program's date
        QCOMPARE(rs.value(0, "SPRICE").toDouble(), 101.5);
        QCOMPARE(rs.value(1, "WEIGHT").toInt(), 10);
        QVERIFY(rs.value(1, "BONUS").isNull()); // NULL stays empty
        QCOMPARE(rs.value(2, "DRAW_TIME").text(), QString("10:10:00 AM"));
        // Readers find today's rows by comparing dates.
        QCOMPARE(local.query("SELECT COUNT(*) FROM result_details WHERE RDATE = ?", {QDate(2026, 12, 15)})
                     .value(0, 0).toInt(), 3);
    }

    // Rows arrive in the procedure's id order, B2 before B1. The sl counter continues past the
    // deleted seed row, so the first new row has sl above 1. TDATE keeps only the date, and the
    // 400-character play text is stored whole. Server NULLs stay NULL, while the WIN row keeps its
    // amount, sold price, flag, status, card number and quantity.
    void journalIsRefilledInTheServersOrder() {
        openBoth();
        calculation::DownloadLastBookings();
        auto& local = dataconnection::localConnection();
        QCOMPARE(column(local, "SELECT BARCODE FROM lastten ORDER BY sl"), (QStringList{"B2", "B1"}));
        const auto rs = local.query("SELECT * FROM lastten ORDER BY sl");
        QVERIFY(rs.value(0, "sl").toInt() > 1); // new counters after the old row
        QCOMPARE(rs.value(0, "TDATE").toDate(), QDate(2026, 12, 15)); // the date alone
        QCOMPARE(local.query("SELECT COUNT(*) FROM lastten WHERE TDATE = ?", {QDate(2026, 12, 15)}).value(0, 0).toInt(), 2);
        QCOMPARE(rs.value(0, "PLAYDETAILS").text().size(), 400);
        QVERIFY(rs.value(0, "WINAMT").isNull());
        QVERIFY(rs.value(0, "STATUS").isNull());
        QCOMPARE(rs.value(1, "WINAMT").toDouble(), 12.5);
        QCOMPARE(rs.value(1, "SOLDPRICE").text(), QString("205"));
        QCOMPARE(rs.value(1, "WIN").text(), QString("Y"));
        QCOMPARE(rs.value(1, "STATUS").text(), QString("WIN"));
        QCOMPARE(rs.value(1, "CARDNO").text(), QString("1234567890123456"));
        QCOMPARE(rs.value(1, "TQ").toInt(), 5);
    }

    // The results procedure fails after sending its rows, yet result_details ends with no rows at
    // all, the stale one included. With the server connection released, the bookings call fails
    // outright, and lastten ends empty too.
    void aFailingServerLeavesTheTableEmpty() {
        openBoth();
        testing::adminExec("INSERT INTO fail_switch VALUES (1)", "cache_test");
        QVERIFY_THROWS_EXCEPTION(Failure, calculation::DownloadResults());
        QCOMPARE(dataconnection::localConnection().query("SELECT COUNT(*) FROM result_details").value(0, 0).toInt(), 0);
        dataconnection::releaseServerConnection(); // closed: the call itself fails
        QVERIFY_THROWS_EXCEPTION(Failure, calculation::DownloadLastBookings());
        QCOMPARE(column(dataconnection::localConnection(), "SELECT BARCODE FROM lastten"), QStringList());
    }

    void aFailingInsertKeepsTheRowsBeforeIt() {
        // The factory must be set before openBoth, because opening the local connection builds it
        // through the factory. A value of 2 makes the second parameterised insert fail.
        dataconnection::setLocalConnectionFactory([] { return std::make_unique<FailingInserts>(2); });
        openBoth();
        // Only B2, inserted before the failing row, is expected in the file afterwards.
        QVERIFY_THROWS_EXCEPTION(Failure, calculation::DownloadLastBookings());
        // Reopen to read what reached the file.
        dataconnection::setLocalConnectionFactory([] { return std::make_unique<data::SqliteConnection>(); });
        // Reopens with a plain SQLite connection so the read goes to the file itself.
        dataconnection::OpenLocalConnection();
        QCOMPARE(column(dataconnection::localConnection(), "SELECT BARCODE FROM lastten"), QStringList{"B2"});
    }

    void internetCheckFollowsTheNetworkState() {
        // The fixed network states force the answer each way, independent of the machine.
        platform::installNetwork(std::make_shared<platform::FixedNetworkState>(false));
        QVERIFY(!calculation::IsInternetConnected());
        platform::installNetwork(std::make_shared<platform::FixedNetworkState>(true));
        QVERIFY(calculation::IsInternetConnected());
        // Loopback counts only when the setting says so.
        platform::installNetwork(std::make_shared<platform::SystemNetworkState>());
        // With the system network state, setting count_loopback to "yes" makes the check report
        // connected.
        env->settings().set("network/count_loopback", "yes");
        QVERIFY(calculation::IsInternetConnected());
    }

    void identityKeyIsASetting() {
        // Under the default key, scrambling twice returns the original text.
        QCOMPARE(calculation::ScrambleIdentity(calculation::ScrambleIdentity("ABCDE1234F")), QString("ABCDE1234F"));
        env->settings().set("local/scramble_key", "65");
        // With key "65", "A" scrambles to the zero character.
        QCOMPARE(calculation::ScrambleIdentity("A"), QString(QChar(0)));
        // A key of "300" makes identityKey throw a Failure.
        env->settings().set("local/scramble_key", "300");
        QVERIFY_THROWS_EXCEPTION(Failure, calculation::identityKey());
    }
};

// The calculation test needs no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(CalculationTest)
#include "test_calculation.moc"
