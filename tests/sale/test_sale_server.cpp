// The login and the sale screen against the reference server, connected as
// the terminal's own login: the real directory look-up, the agent login, the
// sale screen's load, the balance refresh and the logout. Test agents TH01 to
// TH04 differ only in which boards sale_allow_id lets them sell.
#include "../server/server_world.h"
#include "../ui/support.h"
#include "doubles.h"
#include "environment.h"

#include "boards/board.h"
#include "data/calculation.h"
#include "data/dataconnection.h"
#include "data/odbc.h"
#include "data/state.h"
#include "logic/board_kind.h"
#include "logic/formats.h"
#include "platform/clock.h"
#include "platform/kiosk_doubles.h"
#include "platform/settings.h"
#include "sale/sale_screen.h"
#include "startup/login.h"
#include "ui/registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

namespace {

// Windows of the session, registered as plain windows in init; the exit test opens each one and
// expects all of them closed.
const QStringList kSession{"viewbill", "pledger", "onlinetrf", "printbill", "cardno", "msglid"};

// A statement read as the server's administrator.
data::Recordset adminQuery(const QString& sql, const QVariantList& params = {}) {
    // Each call opens its own administrator connection, apart from the terminal's session, and
    // runs a single statement.
    data::OdbcConnection c;
    c.open(testing::TerminalEnvironment::adminConnectionText(), 5);
    return c.query(sql, params);
}

// "TH01" gives "THPAN01X" and "HCODE00001", the PAN and PASS of that agent's client_info row.
QString panOf(const QString& agent) { return QStringLiteral("THPAN%1X").arg(agent.right(2)); }
QString codeOf(const QString& agent) { return QStringLiteral("HCODE000%1").arg(agent.right(2)); }

} // namespace

// The whole run shares one set of server rows, made in initTestCase and removed in
// cleanupTestCase. Each test gets a fresh terminal, a fake clock on the server's day, and fresh
// kiosk and message doubles from init.
class SaleServerTest : public QObject {
    Q_OBJECT
    QString savedZone;
    QString savedVersion;
    QString day;  // the server's today, yyyy/mm/dd
    std::unique_ptr<testing::TerminalEnvironment> env;
    std::unique_ptr<testing::ScopedFakeClock> clock;
    std::unique_ptr<platform::ScopedKioskDoubles> kiosk;
    std::unique_ptr<testing::ScopedMessages> msgs;
    std::unique_ptr<testing::ScopedScreen> screen;

    // Enrols the terminal for the agent and logs in through the login window.
    sale::Main* loginAs(const QString& agent) {
        // The local file is opened and the agent's terminal identity written before the login
        // window reads it.
        dataconnection::OpenLocalConnection();
        using calculation::ScrambleIdentity;
        dataconnection::localConnection().execute(
            "INSERT INTO setting (brand_name, panid, idprefix, id, outlet_name) VALUES (?, ?, ?, ?, ?)",
            {ScrambleIdentity("Kestrel"), ScrambleIdentity(panOf(agent)), ScrambleIdentity("TH"),
             ScrambleIdentity("TRM" + agent), ScrambleIdentity("Test Outlet")});
        auto& w = startup::login();
        w.showWindow();
        w.play_Click();
        // If the password box is not visible after play_Click, the login went no further; nullptr
        // lets the test print the messages shown.
        if (!w.PASS()->isVisible()) return nullptr;
        w.PASS()->setText(codeOf(agent));
        w.btnlogin_Click();
        return sale::existingMain();
    }

private slots:
    void initTestCase() {
        // Every test needs the reference server; without one the whole case is skipped.
        if (!testing::TerminalEnvironment::serverAvailable()) QSKIP("no reference server in this run");
        testing::prepareWindowTests();
        // The server's clock reads a time of the trading day for every new
        // session (its time zone; the machine's clock is left alone).
        savedZone = adminQuery("SELECT @@GLOBAL.time_zone AS z").value(0, "z").text();
        {
            data::OdbcConnection admin;
            admin.open(testing::TerminalEnvironment::adminConnectionText(), 5);
            // The zone is set from serverworld::offsetFor(admin, 10, 30); the old zone, kept in
            // savedZone, is put back by cleanupTestCase.
            testing::adminExec(QStringLiteral("SET GLOBAL time_zone = '%1'").arg(serverworld::offsetFor(admin, 10, 30)));
        }
        // A second connection is opened after the zone change, so its session reads the new zone
        // when sessionDay takes the server's today.
        data::OdbcConnection admin;
        admin.open(testing::TerminalEnvironment::adminConnectionText(), 5);
        day = serverworld::sessionDay(admin);
        // The version row is saved here, set to this program's version just below, and restored at
        // the end.
        savedVersion = adminQuery("SELECT vers FROM ver").value(0, "vers").text();
        // Old rows of the test agents go first so a rerun starts alike. The two price rows for
        // today differ, so the tests can tell the newest one is used. The news is padded with
        // spaces so its trimming can be checked.
        testing::adminExec(QStringLiteral(R"(
UPDATE ver SET vers = '%1';
DELETE FROM loginlog WHERE lid LIKE 'THPAN%';
DELETE FROM sale_allow_id WHERE rid LIKE 'TH0%';
DELETE FROM client_info WHERE clientid LIKE 'TH0%';
DELETE FROM newsnotes WHERE news LIKE 'Test news%';
DELETE FROM product_tab WHERE pdate = CURRENT_DATE;
INSERT INTO product_tab (pdate, FSNO, openprice10, openprice5) VALUES
  (CURRENT_DATE, 1, 1634.00, 817.00), (CURRENT_DATE, 1, 1650.50, 825.00);
INSERT INTO newsnotes (news) VALUES ('  Test news of the day  ');
INSERT INTO client_info (clientid, panid, idprefix, PASS, PASS1, stockistid, stockist, amount, climit, claim_limit,
                         bopt, status, comm_pct) VALUES
  ('TH01', 'THPAN01X', 'TH', 'HCODE00001', NULL, 'THS1', 'Test Stockist', 2500.50, 1000000, 120.25, 'y', 'ACTIVE', 10),
  ('TH02', 'THPAN02X', 'TH', 'HCODE00002', NULL, 'THS1', 'Test Stockist', 10.00, 1000000, 0, 'y', 'ACTIVE', 10),
  ('TH03', 'THPAN03X', 'TH', 'HCODE00003', NULL, 'THS1', 'Test Stockist', 10.00, 1000000, 0, 'y', 'ACTIVE', 10),
  ('TH04', 'THPAN04X', 'TH', 'HCODE00004', NULL, 'THS1', 'Test Stockist', 10.00, 1000000, 0, 'y', 'ACTIVE', 10);
INSERT INTO sale_allow_id (rid, sale_5gm, sale_10gm) VALUES
  ('TH01', 'y', 'y'), ('TH02', 'y', 'n'), ('TH03', 'n', 'y'), ('TH04', 'N', 'n');
)")
                                .arg(QString::fromLatin1(platform::programVersion())));
    }
    // This runs even when no server was found, so it returns early. The news is deleted by a wider
    // pattern than the one in initTestCase.
    void cleanupTestCase() {
        if (!testing::TerminalEnvironment::serverAvailable()) return;
        testing::adminExec(QStringLiteral(R"(
DELETE FROM loginlog WHERE lid LIKE 'THPAN%';
DELETE FROM sale_allow_id WHERE rid LIKE 'TH0%';
DELETE FROM client_info WHERE clientid LIKE 'TH0%';
DELETE FROM newsnotes WHERE news LIKE '%Test news%';
DELETE FROM product_tab WHERE pdate = CURRENT_DATE;
)"));
        testing::adminExec(QStringLiteral("UPDATE ver SET vers = '%1'").arg(savedVersion));
        testing::adminExec(QStringLiteral("SET GLOBAL time_zone = '%1'").arg(savedZone));
    }
    void init() {
        // Login records of the test agents are removed before each test, so each login finds
        // exactly one row of its own.
        testing::adminExec("DELETE FROM loginlog WHERE lid LIKE 'THPAN%'");
        env = std::make_unique<testing::TerminalEnvironment>();
        env->installLocalDatabase();
        env->useServer();
        // The fake clock is set to 10:30 on the server's day, so local dates and times agree with
        // the server's today.
        clock = std::make_unique<testing::ScopedFakeClock>(
            QDateTime(QDate::fromString(day, "yyyy/MM/dd"), QTime(10, 30, 0)));
        kiosk = std::make_unique<platform::ScopedKioskDoubles>();
        kiosk->policies->values.insert(platform::Policy::NoRun, 1);
        msgs = std::make_unique<testing::ScopedMessages>();
        screen = std::make_unique<testing::ScopedScreen>();
        // A program end requested during a test does nothing.
        startup::setProgramEnd([](int) {});
        state::login() = {};
        state::sale() = {};
        startup::registerLogin();
        sale::registerWindows();
        for (const QString& n : kSession) testing::registerPlainWindow(n);
    }
    void cleanup() {
        testing::closeAllWindows();
        for (const QString& n : kSession) ui::windows().removeFactory(n);
        dataconnection::resetAll();
        screen.reset();
        msgs.reset();
        kiosk.reset();
        clock.reset();
        env.reset();
    }

    void theLoginReachesTheSaleScreenWithTheServersValues() {
        sale::Main* m = loginAs("TH01");
        // On failure, the messages shown explain why no screen came up.
        QVERIFY2(m, qPrintable((*msgs)->texts().join(" | ")));
        QCOMPARE((*msgs)->texts(), QStringList());
        QVERIFY(m->isVisible());
        QVERIFY(!startup::login().isVisible());
        // The session is the terminal's own login, with its grants only.
        QVERIFY(dataconnection::serverConnection()
                    .query("SELECT CURRENT_USER() AS u")
                    .value(0, "u")
                    .text()
                    .startsWith("kterm@"));
        // The prefix and ID come from the identity that loginAs wrote.
        QCOMPARE(m->label("idp")->text(), QString("TH"));
        QCOMPARE(m->label("ID")->text(), QString("TRMTH01"));
        QCOMPARE(m->client_id(), QString("TH01"));
        QCOMPARE(m->stockist_id(), QString("THS1"));
        QCOMPARE(m->stockist_name(), QString("Test Stockist"));
        // The newest of today's price rows.
        QCOMPARE(state::sale().openprice10, QString("1650.50"));
        QCOMPARE(state::sale().openprice5, QString("825.00"));
        QCOMPARE(m->label("SYSTIME")->text(), formats::screenDate(QDate::fromString(day, "yyyy/MM/dd")));
        // The balance and the claim limit show TH01's amount 2500.50 and claim_limit 120.25 with
        // two decimals; the news shows without its spaces.
        QCOMPARE(m->label("BALANCE")->text(), QString("2500.50"));
        QCOMPARE(m->label("orbal")->text(), QString("120.25"));
        QCOMPARE(m->label("msgbar")->text(), QString("Test news of the day"));
        QVERIFY(m->timeleft()->isActive());
        boards::Board* b10 = boards::existingBoard(boardlogic::kBoard10);
        boards::Board* b5 = boards::existingBoard(boardlogic::kBoard5);
        QVERIFY(b10 && b5);
        QCOMPARE(b10->label("openprice")->text(), QString("1650.50"));
        // With the open price 1650.50 the ladder has 1650 at index 50 and 1551 at 51; on the
        // 5-gram board 825 sits at 25.
        QCOMPARE(b10->Lnumber(50)->text(), QString("1650"));
        QCOMPARE(b10->Lnumber(51)->text(), QString("1551"));
        QCOMPARE(b5->label("openprice")->text(), QString("825.00"));
        QCOMPARE(b5->Lnumber(25)->text(), QString("825"));
        // The login is on record, still open.
        const data::Recordset log =
            adminQuery("SELECT logyn, logouttime FROM loginlog WHERE lid = ?", {panOf("TH01")});
        // The login wrote one loginlog row for the agent's PAN, marked Y and with no logout time
        // yet.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.value(0, "logyn").text(), QString("Y"));
        QVERIFY(log.value(0, "logouttime").isNull());
    }

    void theBoardsFollowSaleAllowId_data() {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("front");  // the board in front ("" none)
        QTest::addColumn<QString>("afterF2");
        QTest::newRow("y/y: both, 5 grams in front") << "TH01" << "frmdigitm5" << "frmdigitm2";
        QTest::newRow("y/n: 5 grams only") << "TH02" << "frmdigitm5" << "frmdigitm5";
        QTest::newRow("n/y: 10 grams only") << "TH03" << "frmdigitm2" << "frmdigitm2";
        // TH04's sale_allow_id row holds N and n, so neither board is allowed.
        QTest::newRow("N/n: no board") << "TH04" << "" << "";
    }
    void theBoardsFollowSaleAllowId() {
        QFETCH(QString, agent);
        QFETCH(QString, front);
        QFETCH(QString, afterF2);
        sale::Main* m = loginAs(agent);
        QVERIFY2(m, qPrintable((*msgs)->texts().join(" | ")));
        QCOMPARE((*msgs)->texts(), QStringList());
        auto inFront = [m] {
            boards::Board* b = m->visibleBoard();
            return b ? b->name() : QString();
        };
        QCOMPARE(inFront(), front);
        // F2 brings the 10-gram board forward only where that board is allowed.
        m->Form_KeyDown(sale::keys::F2, 0);
        QCOMPARE(inFront(), afterF2);
    }

    void theBalanceRefreshReadsTheServer() {
        sale::Main* m = loginAs("TH01");
        QVERIFY2(m, qPrintable((*msgs)->texts().join(" | ")));
        // The amount is changed behind the screen after login, so only the refresh can show
        // 4321.75; the old value is put back for the tests that follow.
        testing::adminExec("UPDATE client_info SET amount = 4321.75 WHERE clientid = 'TH01'");
        m->BALANCE_Click();
        QCOMPARE((*msgs)->texts(), QStringList());
        QCOMPARE(m->label("BALANCE")->text(), QString("4321.75"));
        QCOMPARE(state::login().amount, 4321.75);
        QVERIFY(!ui::windows().exists("frmprocess"));
        testing::adminExec("UPDATE client_info SET amount = 2500.50 WHERE clientid = 'TH01'");
    }

    void theExitWritesTheLogoutAndClosesEveryWindow() {
        sale::Main* m = loginAs("TH01");
        QVERIFY2(m, qPrintable((*msgs)->texts().join(" | ")));
        for (const QString& n : kSession) ui::windows().show(n);
        // The time is taken before the click; the fake clock does not move, so this is the logout
        // time the row must hold.
        const QString when = formats::defaultDateTime(platform::clock().now());
        m->btnexit_Click();
        // The only message is the exit question, and with no answer queued the exit goes ahead.
        QCOMPARE((*msgs)->texts(), QStringList{"Do You Want To Exit?"});
        const data::Recordset log =
            adminQuery("SELECT logyn, logouttime FROM loginlog WHERE lid = ?", {panOf("TH01")});
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.value(0, "logyn").text(), QString("N"));
        QCOMPARE(log.value(0, "logouttime").text(), when);
        // Every session window, the screen and both boards are gone, and the login window is shown
        // again.
        for (const QString& n : kSession + QStringList{"main", "frmdigitm2", "frmdigitm5"})
            QVERIFY2(!ui::windows().exists(n), qPrintable(n));
        QVERIFY(startup::login().isVisible());
        QCOMPARE(dataconnection::serverConnection().State(), 0);
    }
};

QTEST_MAIN(SaleServerTest)
#include "test_sale_server.moc"
