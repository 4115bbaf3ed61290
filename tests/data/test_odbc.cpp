// The ODBC layer against the reference server, through the real driver.
#include "environment.h"

#include "data/odbc.h"
#include "platform/failure.h"
#include "platform/settings.h"

#include <QElapsedTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using data::Param;
using kestrel::Failure;

// All slots share the connection db, opened once in initTestCase on the layer_test database, so
// each slot depends on that opening having happened. If no reference server is present, the skip
// in initTestCase skips every slot.
class OdbcTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::TerminalEnvironment> env;
    data::OdbcConnection db;

private slots:
    void initTestCase() {
        if (!testing::TerminalEnvironment::serverAvailable()) QSKIP("no reference server in this run");
        env = std::make_unique<testing::TerminalEnvironment>();
        // The admin helper creates the database and then drops and recreates each procedure and
        // the table. This way every run starts from the same definitions and an empty table.
        testing::adminExec("CREATE DATABASE IF NOT EXISTS layer_test", "mysql");
        const char* procs[] = {
            "DROP PROCEDURE IF EXISTS rows_and_out",
            "CREATE PROCEDURE rows_and_out(IN p_a VARCHAR(10), IN p_n INT, OUT p_msg VARCHAR(50), "
            "OUT p_bal DOUBLE, OUT p_cnt INT) BEGIN "
            "  SELECT seq AS n, CONCAT(p_a, '-', seq) AS label FROM seq_1_to_1000 WHERE seq <= p_n ORDER BY seq; "
            "  SET p_msg = 'ok', p_bal = 12.5, p_cnt = p_n; END",
            "DROP PROCEDURE IF EXISTS fail_after_rows",
            "CREATE PROCEDURE fail_after_rows(OUT p_msg VARCHAR(50)) BEGIN "
            "  SELECT 1 AS x; SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused late'; END",
            "DROP PROCEDURE IF EXISTS null_values",
            "CREATE PROCEDURE null_values(OUT p_o VARCHAR(20), OUT p_i INT) BEGIN "
            "  SELECT NULL AS a, 'x' AS b, CAST(NULL AS DATE) AS d, DATE('2026-12-15') AS d2, "
            "         CAST(2.25 AS DECIMAL(10,2)) AS m, TIMESTAMP('2026-12-15 10:02:03') AS ts; "
            "  SET p_o = NULL, p_i = NULL; END",
            "DROP PROCEDURE IF EXISTS only_out",
            "CREATE PROCEDURE only_out(IN p_a INT, OUT p_b INT, OUT p_t VARCHAR(5)) BEGIN "
            "  SET p_b = p_a * 2, p_t = CASE WHEN p_a < 0 THEN 'Grüß' WHEN p_a = 0 THEN '' ELSE 'ok' END; END",
            "DROP PROCEDURE IF EXISTS echo_text",
            "CREATE PROCEDURE echo_text(IN p_t VARCHAR(20)) BEGIN "
            "  SELECT p_t AS t, CHAR_LENGTH(p_t) AS n, p_t IS NULL AS isnull; END",
            "DROP PROCEDURE IF EXISTS echo_mapped",
            "CREATE PROCEDURE echo_mapped(IN p_t VARCHAR(20)) BEGIN SELECT 'mapped' AS who; END",
            "DROP TABLE IF EXISTS plain",
            "CREATE TABLE plain (id INT PRIMARY KEY, name VARCHAR(20))",
        };
        // The statements run in order, because each CREATE must follow its DROP.
        for (const char* sql : procs) testing::adminExec(QString::fromUtf8(sql), "layer_test");
        // The second argument is the login timeout; State 1 confirms the connection opened.
        db.open(testing::TerminalEnvironment::adminConnectionText("layer_test"), 5);
        QCOMPARE(db.State(), 1);
    }

    void rowsAndOutputsArriveTogether() {
        // The caller's parameter names differ from the procedure's own (@emsg against p_msg), and
        // outputs are read back by the caller's names. With @n set to 3, the procedure returns
        // rows 1 to 3, so row 2 is labelled B-3.
        const auto r = db.call("rows_and_out", {Param::text("@a", "B", 10), Param::integer("@n", 3),
                                                Param::outText("@emsg", 50), Param::outNumber("@bal"),
                                                Param::outInteger("@cnt")});
        QCOMPARE(r.rows.size(), 3);
        // Columns are found by name regardless of case ("LABEL" against label) and also by index.
        QCOMPARE(r.rows.value(2, "LABEL").text(), QString("B-3"));
        QCOMPARE(r.rows.value(0, "n").toInt(), 1);
        QCOMPARE(r.out("@emsg").text(), QString("ok"));
        QCOMPARE(r.out("@bal").toDouble(), 12.5);
        QCOMPARE(r.out("@cnt").toInt(), 3);
        // And with no rows at all.
        const auto none = db.call("rows_and_out", {Param::text("@a", "B", 10), Param::integer("@n", 0),
                                                   Param::outText("@emsg", 50), Param::outNumber("@bal"),
                                                   Param::outInteger("@cnt")});
        QVERIFY(none.rows.empty());
        QCOMPARE(none.out("@emsg").text(), QString("ok"));
    }

    void outputsWithoutRows() {
        // For 21 the procedure gives 42 and "ok". For -4 it gives -8 and a four-character
        // non-ASCII text that must come back unchanged.
        const auto r = db.call("only_out", {Param::integer("@a", 21), Param::outInteger("@b"), Param::outText("@t", 5)});
        QCOMPARE(r.out("@b").toInt(), 42);
        QCOMPARE(r.out("@t").text(), QString("ok"));
        QVERIFY(r.rows.empty()); // the output values are not a row set
        const auto n = db.call("only_out", {Param::integer("@a", -4), Param::outInteger("@b"), Param::outText("@t", 5)});
        QCOMPARE(n.out("@b").toInt(), -8);
        QCOMPARE(n.out("@t").text(), QString::fromUtf8("Grüß"));
        const auto e = db.call("only_out", {Param::integer("@a", 0), Param::outInteger("@b"), Param::outText("@t", 5)});
        // For 0 the text output is empty but not NULL, so the empty value and NULL stay distinct.
        QVERIFY(!e.out("@t").isNull());
        QCOMPARE(e.out("@t").text(), QString());
    }

    // The signal is raised after a row set has already been returned. It must still fail the call
    // with a number of zero or less and carry the server's message text.
    void errorAfterFirstRowSetFailsTheCall() {
        try {
            db.call("fail_after_rows", {Param::outText("@emsg", 50)});
            QFAIL("the late error was swallowed");
        } catch (const Failure& f) {
            QVERIFY(f.number() <= 0);
            QVERIFY2(f.description().contains("refused late"), qPrintable(f.description()));
        }
        // The connection stays usable.
        QCOMPARE(db.call("only_out", {Param::integer("@a", 1), Param::outInteger("@b"), Param::outText("@t", 5)})
                     .out("@b").toInt(), 2);
    }

    // A NULL column or output reports isNull, and textOrEmpty gives an empty string for it.
    // Calling text() on NULL throws a failure with a positive number, which marks a program fault.
    void nullValuesAreNull() {
        const auto r = db.call("null_values", {Param::outText("@o", 20), Param::outInteger("@i")});
        QVERIFY(r.rows.value(0, "a").isNull());
        QCOMPARE(r.rows.value(0, "a").textOrEmpty(), QString());
        QVERIFY_THROWS_EXCEPTION(Failure, r.rows.value(0, "a").text());
        QVERIFY(r.rows.value(0, "d").isNull());
        QCOMPARE(r.rows.value(0, "d2").toDate(), QDate(2026, 12, 15));
        QCOMPARE(r.rows.value(0, "m").toDouble(), 2.25);
        QCOMPARE(r.rows.value(0, "ts").toDateTime(), QDateTime(QDate(2026, 12, 15), QTime(10, 2, 3)));
        QVERIFY(r.out("@o").isNull());
        QVERIFY(r.out("@i").isNull());
        try {
            (void)r.out("@o").text();
            QFAIL("null read as text");
        } catch (const Failure& f) {
            QVERIFY(f.number() > 0); // a program fault
        }
    }

    // Text is sent at its real length, not padded to its declared size, so "abc" with size 20 has
    // length 3. Empty text is not sent as NULL, so isnull is 0.
    void textParametersKeepTheirExactLength() {
        const auto r = db.call("echo_text", {Param::text("@t", "abc", 20)});
        QCOMPARE(r.rows.value(0, "t").text(), QString("abc"));
        QCOMPARE(r.rows.value(0, "n").toInt(), 3);
        const auto e = db.call("echo_text", {Param::text("@t", "", 20)});
        QCOMPARE(e.rows.value(0, "n").toInt(), 0);
        QCOMPARE(e.rows.value(0, "isnull").toInt(), 0);
        const auto u = db.call("echo_text", {Param::text("@t", QString::fromUtf8("Müller ₹"), 20)});
        QCOMPARE(u.rows.value(0, "t").text(), QString::fromUtf8("Müller ₹"));
        // Longer than its size: refused before anything is sent.
        QVERIFY_THROWS_EXCEPTION(Failure, db.call("echo_text", {Param::text("@t", QString(21, 'x'), 20)}));
    }

    void plainStatementsBindEveryValue() {
        // The table was created empty in initTestCase, so both deletes report zero rows.
        QCOMPARE(db.execute("DELETE FROM plain"), qint64(0) + db.execute("DELETE FROM plain"));
        // Values are bound to the ? markers, so quotes and semicolons are stored and matched
        // literally. An empty QVariant is bound as NULL.
        QCOMPARE(db.execute("INSERT INTO plain (id, name) VALUES (?, ?)", {1, "o'neil; --"}), qint64(1));
        QCOMPARE(db.execute("INSERT INTO plain (id, name) VALUES (?, ?)", {2, QVariant()}), qint64(1));
        const auto rs = db.query("SELECT id, name FROM plain WHERE name = ?", {"o'neil; --"});
        QCOMPARE(rs.size(), 1);
        QCOMPARE(rs.value(0, 0).toInt(), 1);
        QVERIFY(db.query("SELECT name FROM plain WHERE id = ?", {2}).value(0, "name").isNull());
        // Both rows have an id above 0, so the update reports 2.
        QCOMPARE(db.execute("UPDATE plain SET name = ? WHERE id > ?", {"z", 0}), qint64(2));
    }

    void procedureNameCanBeMappedPerArgumentCount() {
        // A setting named procedures/<name>.<argument count> redirects a call, so echo_text with
        // one argument runs echo_mapped. The mapping is removed before the check, so a failing
        // QCOMPARE cannot leave it in place for later slots.
        env->settings().set("procedures/echo_text.1", "echo_mapped");
        const auto r = db.call("echo_text", {Param::text("@t", "a", 20)});
        env->settings().remove("procedures/echo_text.1");
        QCOMPARE(r.rows.value(0, "who").text(), QString("mapped"));
    }

    void closedConnectionFails() {
        // A default-built connection is closed, and a query on it throws.
        data::OdbcConnection closed;
        QCOMPARE(closed.State(), 0);
        QVERIFY_THROWS_EXCEPTION(Failure, closed.query("SELECT 1"));
    }

    void silentPeerFailsWithinTheLoginTimeout() {
        // A listener that takes the connection and never says a word.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        QCOMPARE(::listen(fd, 8), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        const int port = ntohs(addr.sin_port);

        data::OdbcConnection c;
        QElapsedTimer t;
        t.start();
        try {
            c.open(QString("DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=%1;UID=x;PWD=y;").arg(port), 2);
            QFAIL("opened a connection to a silent peer");
        } catch (const Failure& f) {
            QVERIFY(f.number() <= 0);
        }
        ::close(fd);
        // The 15-second bound proves the login timeout was honoured rather than waiting
        // indefinitely.
        QVERIFY2(t.elapsed() < 15000, qPrintable(QString("took %1 ms").arg(t.elapsed())));
        QCOMPARE(c.State(), 0);
    }

    void wrongPasswordFailsWithoutShowingIt() {
        data::OdbcConnection c;
        try {
            c.open(QString("DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=%1;UID=kterm;PWD=Secret-Word-42;")
                       .arg(testing::TerminalEnvironment::serverValue("KESTREL_SERVER_PORT")),
                   5);
            QFAIL("opened with a wrong password");
        } catch (const Failure& f) {
            QVERIFY(f.number() <= 0);
            // The failure text must not echo the password from the connection text.
            QVERIFY(!f.description().contains("Secret-Word-42"));
        }
    }

    void escapeDoublesClosingBraces() {
        // An empty value still yields a pair of braces.
        QCOMPARE(data::odbcEscape("a}b;c"), QString("{a}}b;c}"));
        QCOMPARE(data::odbcEscape(""), QString("{}"));
    }
};

QTEST_GUILESS_MAIN(OdbcTest)
#include "test_odbc.moc"
