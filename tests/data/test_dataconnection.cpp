// The three connections, the server clock, and the backup and restore of the local file.
#include "doubles.h"
#include "test_files.h"
#include "environment.h"

#include "data/dataconnection.h"
#include "data/odbc.h"
#include "data/sqlite.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/program_settings.h"

#include <QFile>
#include <QtTest>

using kestrel::Failure;
using testing::readFile;
using testing::writeFile;

namespace {



// A file system that refuses every copy, to show that nothing is lost.
class RefusingCopies : public platform::LocalFileSystem {
public:
    // Throws a FileOperation failure that names the destination and does nothing else, so neither
    // the source nor the destination file is changed when a copy is refused.
    void copyReplace(const QString&, const QString& to) override {
        throw Failure(kestrel::failure::FileOperation, "disk full: " + to);
    }
};

} // namespace

// Each slot gets a fresh TerminalEnvironment from init. cleanup destroys it and installs a plain
// LocalFileSystem again, so the RefusingCopies installed by failedCopiesLoseNothing cannot affect
// the slots that run after it.
class DataConnectionTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::TerminalEnvironment> env;

private slots:
    void init() { env = std::make_unique<testing::TerminalEnvironment>(); }
    void cleanup() {
        env.reset();
        // This restores ordinary copying after any slot that swapped in a refusing file system.
        platform::installFiles(std::make_shared<platform::LocalFileSystem>());
    }

    // The fresh environment starts on drive C:. Changing the "system/drive" setting moves both
    // values, so D: gives D:\windows\system32.
    void systemFolderFollowsTheWindowsDrive() {
        QCOMPARE(dataconnection::SystemDir(), QString("C:\\windows\\system32"));
        QCOMPARE(dataconnection::SystemDrive(), QString("C:"));
        env->settings().set("system/drive", "D:");
        QCOMPARE(dataconnection::SystemDir(), QString("D:\\windows\\system32"));
        QCOMPARE(dataconnection::SystemDrive(), QString("D:"));
    }

    // The counter shows that the factory runs on every change of the holder. The first read of
    // localConnection makes one, each open makes one, and the release makes one, so an open or a
    // release replaces the object instead of reusing it.
    void holdersYieldAFreshClosedConnection() {
        int made = 0;
        dataconnection::setLocalConnectionFactory([&] {
            ++made;
            return std::make_unique<data::SqliteConnection>();
        });
        QCOMPARE(dataconnection::localConnection().State(), 0);
        QCOMPARE(made, 1);
        // Opening needs an installed local file; localFileIsNeverCreated shows the throw without
        // one.
        env->installLocalDatabase();
        dataconnection::OpenLocalConnection();
        QCOMPARE(made, 2);
        QCOMPARE(dataconnection::localConnection().State(), 1);
        // Opening again while open drops the open one for a new one.
        dataconnection::OpenLocalConnection();
        QCOMPARE(made, 3);
        QCOMPARE(dataconnection::localConnection().State(), 1);
        // Releasing leaves a new, closed connection in the holder; State 0 means closed and 1
        // means open.
        dataconnection::releaseLocalConnection();
        QCOMPARE(dataconnection::localConnection().State(), 0);
        QCOMPARE(made, 4);
        // A second release on an already closed holder must not throw. It also leaves the holder
        // closed for the slots that follow.
        dataconnection::releaseLocalConnection();
    }

    // With no local database installed, opening throws. It also must not create the file under
    // system32 as a side effect.
    void localFileIsNeverCreated() {
        QVERIFY_THROWS_EXCEPTION(Failure, dataconnection::OpenLocalConnection());
        QVERIFY(!QFile::exists(env->system32() + "/fdev.dat"));
        QCOMPARE(dataconnection::localConnection().State(), 0);
    }

    void connectionTextEscapesAndChecksNumbers() {
        // The values are the provider, server, port, user, password, catalog and timeout. The user
        // and password hold a semicolon and a closing brace to exercise escaping.
        dataconnection::ConnectionValues v{"SQLOLEDB", "db.example.test", "1433", "u;x", "p}w;d", "cat", "15"};
        const QString text = dataconnection::odbcConnectionText(v);
        QVERIFY(text.startsWith("DRIVER={MariaDB Unicode};SERVER={db.example.test};PORT=1433;"));
        // Each text value is wrapped in braces and its closing braces are doubled, so p}w;d
        // becomes {p}}w;d}. A semicolon inside braces stays part of the value.
        QVERIFY(text.contains("UID={u;x};PWD={p}}w;d};DATABASE={cat};"));
        // The port and the timeout must be plain numbers, and the provider must be a known one.
        // Each bad value throws before any text is returned.
        v.port = "14x";
        QVERIFY_THROWS_EXCEPTION(Failure, dataconnection::odbcConnectionText(v));
        v.port = "1433";
        v.timeout = "soon";
        QVERIFY_THROWS_EXCEPTION(Failure, dataconnection::odbcConnectionText(v));
        v.timeout = "15";
        v.provider = "Unknown";
        QVERIFY_THROWS_EXCEPTION(Failure, dataconnection::odbcConnectionText(v));
    }

    void serverConnectionFailureShowsItsMessageAndFails_data() {
        QTest::addColumn<bool>("withHost");
        QTest::newRow("empty before the first Enter") << false;
        QTest::newRow("db_con gave no row") << true;
    }
    // Both rows pass an empty Recordset, with and without a host. Either way opening must throw a
    // failure with a number of zero or less, which these tests use for failures that are not
    // program faults. It must also show exactly one information box and leave the server
    // connection closed.
    void serverConnectionFailureShowsItsMessageAndFails() {
        QFETCH(bool, withHost);
        testing::ScopedMessages msgs;
        dataconnection::setServerConnectionString(
            dataconnection::connectionValuesFromDbCon(data::Recordset(), withHost ? "127.0.0.1" : ""));
        try {
            dataconnection::OpenServerConnection();
            QFAIL("opened with no connection values");
        } catch (const Failure& f) {
            QVERIFY(f.number() <= 0);
        }
        QCOMPARE(msgs->texts(), QStringList{"Unable to Connect With Server DB,Check Network"});
        QCOMPARE(msgs->shown[0].title, QString("Kestrel"));
        QCOMPARE(msgs->shown[0].icon, platform::MsgIcon::Information);
        QCOMPARE(dataconnection::serverConnection().State(), 0);
    }

    // Unlike the server connection, a failed directory connection reports through a message box
    // and returns without throwing. Nothing listens on port 1, and the timeout of 2 keeps the
    // attempt short.
    void directoryFailureShowsItsMessageAndReturns() {
        testing::ScopedMessages msgs;
        env->settings().set("directory/directory_host", "127.0.0.1");
        env->settings().set("directory/port", "1"); // nothing listens there
        env->settings().set("directory/timeout", "2");
        dataconnection::OpenDirectoryConnection(); // returns normally
        QCOMPARE(msgs->texts(), QStringList{"Unable to Connect With Server DBIP,Check Network"});
        QCOMPARE(dataconnection::directoryConnection().State(), 0);
    }

    // This is the full start-up path. The directory connection runs db_con, whose single row
    // becomes the server connection values, and then the server connection opens and the clock is
    // synced to it.
    void directoryAndServerOpenAndTheClockFollowsTheServer() {
        if (!testing::TerminalEnvironment::serverAvailable()) QSKIP("no reference server in this run");
        testing::ScopedMessages msgs;
        testing::ScopedFakeClock fake(QDateTime(QDate(2001, 1, 1), QTime(3, 0, 0)));
        env->useServer();
        dataconnection::OpenDirectoryConnection();
        QCOMPARE(dataconnection::directoryConnection().State(), 1);
        const auto r = dataconnection::directoryConnection().call(
            "db_con", {data::Param::text("@db_name", "kestrel", 20)});
        QCOMPARE(r.rows.size(), 1);
        // The host is taken from column 2 of the first row of db_con.
        const auto values = dataconnection::connectionValuesFromDbCon(r.rows, r.rows.value(0, 2).text());
        QCOMPARE(values.port, testing::TerminalEnvironment::serverValue("KESTREL_SERVER_PORT"));
        dataconnection::releaseDirectoryConnection();
        QCOMPARE(dataconnection::directoryConnection().State(), 0);

        dataconnection::setServerConnectionString(values);
        dataconnection::OpenServerConnection();
        QCOMPARE(dataconnection::serverConnection().State(), 1);
        // After the sync, platform::clock() must be within 2 seconds of the server's
        // CURRENT_TIMESTAMP, while the fake system clock keeps its own year. So the sync adjusts
        // the program's clock and not the system clock.
        dataconnection::SyncClockWithServer();
        // The program now runs on the server's clock; the fake system clock stays in 2001.
        const QDateTime server = dataconnection::serverConnection()
                                     .query("SELECT CURRENT_TIMESTAMP AS now")
                                     .value(0, 0)
                                     .toDateTime();
        QVERIFY(qAbs(platform::clock().now().secsTo(server)) <= 2);
        QCOMPARE(fake.source().systemNow().date().year(), 2001);
        QVERIFY(msgs->shown.isEmpty());
    }

    // A fresh environment has no open server connection, so the sync must throw and leave the
    // program clock exactly where it was.
    void clockSyncFailsOnAClosedConnection() {
        testing::ScopedFakeClock fake;
        const QDateTime before = platform::clock().now();
        QVERIFY_THROWS_EXCEPTION(Failure, dataconnection::SyncClockWithServer());
        QCOMPARE(platform::clock().now(), before);
    }

    // Backup: which live file is copied, and what is recorded.
    void backup_data() {
        // The live file can sit in SysWOW64, System32, both or neither. copied holds the content
        // the backup should hold.
        QTest::addColumn<bool>("inWow");
        QTest::addColumn<bool>("inS32");
        QTest::addColumn<QByteArray>("copied"); // empty: the backup fails
        QTest::newRow("System32 only") << false << true << QByteArray("s32");
        QTest::newRow("SysWOW64 only") << true << false << QByteArray("wow");
        QTest::newRow("both: System32 wins") << true << true << QByteArray("s32");
        QTest::newRow("neither") << false << false << QByteArray();
    }
    void backup() {
        QFETCH(bool, inWow);
        QFETCH(bool, inS32);
        QFETCH(QByteArray, copied);
        // The fixed time 15:04:09 must be recorded as "03:04:09 PM", in a 12-hour format with
        // AM/PM.
        testing::ScopedFakeClock fake(QDateTime(QDate(2026, 3, 7), QTime(15, 4, 9)));
        if (inWow) writeFile(env->sysWow64() + "/fdev.dat", "wow");
        if (inS32) writeFile(env->system32() + "/fdev.dat", "s32");
        // A memory store records the keys in the order they are written, so the three saves can be
        // checked in sequence.
        auto store = std::make_shared<platform::MemoryProgramSettingsStore>();
        platform::installProgramSettings(store);
        const QString bak = env->programFolder() + "/bfdev.dat";
        // With no live file, the backup throws, creates no backup file and saves no settings.
        if (copied.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(Failure, dataconnection::BackupLocalDatabase());
            QVERIFY(!QFile::exists(bak));
            QVERIFY(store->saves().isEmpty());
            return;
        }
        dataconnection::BackupLocalDatabase();
        QCOMPARE(readFile(bak), copied);
        // The path, date and time are saved in that order. The date is written as day, abbreviated
        // month and year, separated by commas.
        QCOMPARE(store->saves(), (QStringList{"Settings/BackupPath", "Settings/BackupDate", "Settings/BackupTime"}));
        QCOMPARE(store->get("Settings", "BackupPath"), bak);
        QCOMPARE(store->get("Settings", "BackupDate"), QString("07, Mar, 2026"));
        QCOMPARE(store->get("Settings", "BackupTime"), QString("03:04:09 PM"));
    }

    // Restore: where the backup goes back, and what is recorded.
    void restore_data() {
        // The expected contents are given for both live paths. pathRecorded names which live path
        // must be saved as BackupPath.
        QTest::addColumn<bool>("haveBackup");
        QTest::addColumn<bool>("inWow");
        QTest::addColumn<bool>("inS32");
        QTest::addColumn<QByteArray>("wowAfter");
        QTest::addColumn<QByteArray>("s32After");
        QTest::addColumn<QString>("pathRecorded"); // "" = none; "fail" = the restore fails
        QTest::newRow("no backup") << false << true << true << QByteArray("wow") << QByteArray("s32") << "fail";
        QTest::newRow("both places") << true << true << true << QByteArray("bak") << QByteArray("bak") << "s32";
        // The backup is copied over every live file that exists. System32 is recorded when it has
        // a copy, and SysWOW64 only when it alone has one.
        QTest::newRow("SysWOW64 only") << true << true << false << QByteArray("bak") << QByteArray("<missing>") << "wow";
        QTest::newRow("System32 only") << true << false << true << QByteArray("<missing>") << QByteArray("bak") << "s32";
        // With no live file anywhere, the backup goes to System32 and that path is recorded.
        QTest::newRow("neither: repaired where it is opened")
            << true << false << false << QByteArray("<missing>") << QByteArray("bak") << "s32";
    }
    void restore() {
        QFETCH(bool, haveBackup);
        QFETCH(bool, inWow);
        QFETCH(bool, inS32);
        QFETCH(QByteArray, wowAfter);
        QFETCH(QByteArray, s32After);
        QFETCH(QString, pathRecorded);
        // 09:30:00 must be recorded as "09:30:00 AM", with the leading zero kept.
        testing::ScopedFakeClock fake(QDateTime(QDate(2026, 12, 1), QTime(9, 30, 0)));
        const QString wow = env->sysWow64() + "/fdev.dat", s32 = env->system32() + "/fdev.dat";
        if (haveBackup) writeFile(env->programFolder() + "/bfdev.dat", "bak");
        if (inWow) writeFile(wow, "wow");
        if (inS32) writeFile(s32, "s32");
        auto store = std::make_shared<platform::MemoryProgramSettingsStore>();
        platform::installProgramSettings(store);
        if (pathRecorded == "fail") {
            QVERIFY_THROWS_EXCEPTION(Failure, dataconnection::RestoreLocalDatabase());
            // A restore with no backup saves nothing, and the checks below confirm both live files
            // keep their old contents.
            QVERIFY(store->saves().isEmpty());
        } else {
            dataconnection::RestoreLocalDatabase();
            QCOMPARE(store->get("Settings", "BackupPath"), pathRecorded == "wow" ? wow : s32);
            QCOMPARE(store->get("Settings", "BackupDate"), QString("01, Dec, 2026"));
            QCOMPARE(store->get("Settings", "BackupTime"), QString("09:30:00 AM"));
        }
        QCOMPARE(readFile(wow), wowAfter);
        QCOMPARE(readFile(s32), s32After);
    }

    // With every copy refused, both the backup and the restore must throw. The old backup and the
    // live file must keep their contents, so a failed copy never leaves a damaged file in place of
    // a good one.
    void failedCopiesLoseNothing() {
        writeFile(env->system32() + "/fdev.dat", "live");
        writeFile(env->programFolder() + "/bfdev.dat", "good backup");
        platform::installFiles(std::make_shared<RefusingCopies>());
        QVERIFY_THROWS_EXCEPTION(Failure, dataconnection::BackupLocalDatabase());
        QCOMPARE(readFile(env->programFolder() + "/bfdev.dat"), QByteArray("good backup"));
        QVERIFY_THROWS_EXCEPTION(Failure, dataconnection::RestoreLocalDatabase());
        QCOMPARE(readFile(env->system32() + "/fdev.dat"), QByteArray("live"));
    }
};

QTEST_GUILESS_MAIN(DataConnectionTest)
#include "test_dataconnection.moc"
