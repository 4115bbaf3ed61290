// What the terminal's two logins may and may not do on the reference server.
#include "server_world.h"

#include "platform/failure.h"

#include <QtTest>

using data::Param;
using kestrel::Failure;
using namespace serverworld;

// Every check runs over one connection opened with the operational login. A slot passes or fails
// on whether the server accepts the statement, not on the rows it returns.
class ServerPrivileges : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::TerminalEnvironment> env;
    // The operational-login connection that all slots share. Its session clock stays at the
    // server's.
    data::OdbcConnection term;

private slots:
    // Skips the whole class when no reference server is configured. layDownWorld takes its day
    // from this connection's session, so the rows that the statements look up exist for that date.
    // The fixture is written through the admin connection, not through term.
    void initTestCase() {
        if (!testing::TerminalEnvironment::serverAvailable()) QSKIP("no reference server in this run");
        env = std::make_unique<testing::TerminalEnvironment>();
        term.open(dataconnection::odbcConnectionText(operationalValues()), 5);
        layDownWorld(sessionDay(term));
    }

    // The plain statements the terminal makes, on the tables and columns it names.
    void terminalStatementsRun_data() {
        // Each row is one statement with ? placeholders and the values bound to them, in order.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        // This row lists its columns one by one, while the "all of the accounts" row below selects
        // * from the same table and must fail. Access is therefore granted per column.
        QTest::newRow("login account") << "SELECT clientid, panid, idprefix, PASS, PASS1, amount, climit, claim_limit, bopt, "
                                          "status, stockistid, stockist FROM client_info WHERE panid = ?"
                                       << QVariantList{"TPAN00001A"};
        QTest::newRow("login moment") << "UPDATE client_info SET last_login = ? WHERE panid = ?"
                                      << QVariantList{"2026/12/15 10:02:00 AM", "TPAN00001A"};
        QTest::newRow("heartbeat") << "UPDATE client_info SET last_qtime = ? WHERE clientid = ?"
                                   << QVariantList{"2026/12/15 10:02:00 AM", "TA01"};
        QTest::newRow("boards") << "SELECT sale_5gm, sale_10gm FROM sale_allow_id WHERE rid = ?" << QVariantList{"TA01"};
        QTest::newRow("news") << "SELECT news FROM newsnotes" << QVariantList{};
        QTest::newRow("version") << "SELECT vers, umethod FROM ver" << QVariantList{};
        // Only epass and epass1 are read here; SELECT * on the same table is among the refused
        // statements.
        QTest::newRow("maintenance passwords") << "SELECT epass, epass1 FROM EPASSWORD" << QVariantList{};
        QTest::newRow("logout") << "UPDATE loginlog SET logouttime = ?, logyn = 'N' WHERE lid = ?"
                                << QVariantList{"15/12/2026 10:30:00", "TPAN00001A"};
        QTest::newRow("prices") << "SELECT sl, pdate, FSNO, openprice10, openprice5 FROM product_tab WHERE pdate = ? "
                                   "AND FSNO <= ? ORDER BY sl DESC"
                                << QVariantList{"2026/12/15", 3};
        QTest::newRow("result") << "SELECT draw_no, result, sprice, draw_time, bonus FROM result_details WHERE rdate = ? "
                                   "AND game_type = ? AND WEIGHT = ? AND draw_no = ?"
                                << QVariantList{"2026/12/15", "SILVER", "10", "1"};
        QTest::newRow("card exists") << "SELECT card_no FROM card_details WHERE card_no = ?"
                                     << QVariantList{"T000000000000001"};
        QTest::newRow("duplicate slip") << "SELECT * FROM trans_details WHERE barcode = ?" << QVariantList{"X"};
        QTest::newRow("card ledger") << "SELECT * FROM card_ledger WHERE tdate = ? AND rid = ? AND card_no = ? ORDER BY sl DESC"
                                     << QVariantList{"2026/12/15", "TA01", "T000000000000001"};
        QTest::newRow("dealer ledger") << "SELECT * FROM dealer_ledger WHERE tdate BETWEEN ? AND ? AND rid = ? ORDER BY sl DESC"
                                       << QVariantList{"2026/12/01", "2026/12/15", "TA01"};
        QTest::newRow("bank accounts") << "SELECT * FROM bank" << QVariantList{};
        QTest::newRow("server clock") << "SELECT CURRENT_TIMESTAMP AS now" << QVariantList{};
    }
    // UPDATE rows go through execute and every other row through query. A row passes as long as
    // the call does not throw.
    void terminalStatementsRun() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        if (sql.startsWith("UPDATE")) term.execute(sql, params);
        else term.query(sql, params);
    }

    // Everything else fails: other tables, other columns, other kinds of statement.
    void otherStatementsFail_data() {
        QTest::addColumn<QString>("sql");
        // Each row is a statement the operational login must not run, whether it reads, writes,
        // defines tables or calls procedures.
        QTest::newRow("all of the passwords table") << "SELECT * FROM EPASSWORD";
        QTest::newRow("all of the accounts") << "SELECT * FROM client_info";
        QTest::newRow("a card's balance") << "SELECT balance FROM card_details";
        QTest::newRow("a dealer balance written") << "UPDATE client_info SET amount = 999999 WHERE clientid = 'TA01'";
        QTest::newRow("a card balance written") << "UPDATE card_details SET balance = 999999";
        QTest::newRow("a result made up") << "INSERT INTO result_details (rdate, draw_no, WEIGHT, result, sprice, draw_time, "
                                             "bonus, declared_at) VALUES (CURRENT_DATE, 60, 10, '01', 1, 'x', 1, NOW())";
        QTest::newRow("a slip's outcome written") << "UPDATE trans_details SET winamt = 99999";
        QTest::newRow("bookings deleted") << "DELETE FROM trans_details";
        QTest::newRow("deposit slips") << "SELECT * FROM deposit_slip";
        QTest::newRow("online transfers") << "SELECT * FROM online_trf";
        QTest::newRow("bills") << "SELECT * FROM bills";
        QTest::newRow("rules") << "UPDATE game_rules SET bonus = 1000";
        QTest::newRow("the directory") << "SELECT * FROM du_vevedodi.dbinfo";
        // The two admin procedures that the procedure tests reach only through the admin login.
        QTest::newRow("a declaration") << "CALL declare_result_now('2026/12/15', 10, 60, 1)";
        QTest::newRow("the event's work") << "CALL declare_due_results()";
        QTest::newRow("a table dropped") << "DROP TABLE bank";
    }
    void otherStatementsFail() {
        QFETCH(QString, sql);
        // Every row goes through execute, whatever kind of statement it is, and passes only if
        // that throws Failure.
        QVERIFY_THROWS_EXCEPTION(Failure, term.execute(sql));
    }

    // A second connection with the directory login, which may call db_con and is refused
    // everything else tried here.
    void directoryLoginRunsOnlyDbCon() {
        data::OdbcConnection dir;
        dir.open(dataconnection::odbcConnectionText(directoryValues()), 5);
        const auto r = dir.call("db_con", {Param::text("@db_name", "kestrel", 20)});
        QCOMPARE(r.rows.size(), 1);
        // Columns are read by position. Column 4 must hold the operational login and column 6 its
        // catalog, as built from the environment.
        QCOMPARE(r.rows.value(0, 4).text(), operationalValues().user);
        QCOMPARE(r.rows.value(0, 6).text(), operationalValues().catalog);
        // An unknown schema name returns no rows rather than an error.
        QVERIFY(dir.call("db_con", {Param::text("@db_name", "other", 20)}).rows.empty());
        // Its own catalog's tables are refused, and so are the operational schema's procedures and
        // tables when named with the schema prefix.
        QVERIFY_THROWS_EXCEPTION(Failure, dir.query("SELECT * FROM dbinfo"));
        QVERIFY_THROWS_EXCEPTION(Failure, dir.call("kestrel.TER_CARDBAL", {Param::text("@cardno", "T000000000000001", 20),
                                                                           Param::text("@did", "TA01", 10),
                                                                           Param::outNumber("@cbal"),
                                                                           Param::outText("@emsg", 100)}));
        QVERIFY_THROWS_EXCEPTION(Failure, dir.query("SELECT * FROM kestrel.EPASSWORD"));
    }
};

// QTEST_GUILESS_MAIN provides a main without a GUI application. The moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(ServerPrivileges)
#include "test_server_privileges.moc"
