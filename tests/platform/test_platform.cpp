/*
 * Tests the platform basics: a settable clock that runs on from a faked system time, INI
 * deployment settings that refuse a file others can read, mapping of drive-letter paths under a
 * configured root, and a file copy that is all or nothing plus attribute changes. Each test works
 * in its own QTemporaryDir; the path test installs settings of its own and puts empty settings
 * back at its end.
 */
#include "doubles.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using kestrel::Failure;

class PlatformTest : public QObject {
    Q_OBJECT
private slots:
    void clockTakesServerTimeWithoutTouchingTheSystem() {
        // ScopedFakeClock puts a fake time source behind platform::clock() for as long as it
        // lives.
        testing::ScopedFakeClock fake(QDateTime(QDate(2026, 12, 15), QTime(22, 0, 0, 250)));
        auto& c = platform::clock();
        QCOMPARE(c.now(), QDateTime(QDate(2026, 12, 15), QTime(22, 0, 0, 250)));
        // setNow doesn't touch the system time: after 1500 ms the clock reads 10:02:31.5, shown as
        // 10:02:31, while systemNow still says 22:00.
        c.setNow(QDateTime(QDate(2026, 12, 16), QTime(10, 2, 30)));
        QCOMPARE(c.now().date(), QDate(2026, 12, 16));
        QCOMPARE(c.now().time().toString("hh:mm:ss"), QString("10:02:30"));
        // The clock runs on with the system's time.
        fake.source().advanceMs(1500);
        QCOMPARE(c.now().time().toString("hh:mm:ss"), QString("10:02:31"));
        QCOMPARE(fake.source().systemNow().time().hour(), 22);
        // Date alone, then time alone.
        c.setDate(QDate(2027, 1, 2));
        QCOMPARE(c.today(), QDate(2027, 1, 2));
        QCOMPARE(c.now().time().hour(), 10);
        c.setTime(QTime(9, 59, 59));
        QCOMPARE(c.today(), QDate(2027, 1, 2));
        QCOMPARE(c.time().toString("hh:mm:ss"), QString("09:59:59"));
    }

    void iniSettingsReadAndRefuseOpenFiles() {
        QTemporaryDir dir;
        const QString path = dir.filePath("kestrel.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[directory]\ndirectory_host=db.example.test\nport=5918\n[local]\nscramble_key=notanumber\n");
        f.close();
        // Owner read and write only, the mode the constructor accepts.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        platform::IniDeploymentSettings s(path);
        QCOMPARE(s.value("directory/directory_host"), QString("db.example.test"));
        QCOMPARE(s.intValue("directory/port", 1), 5918);
        QCOMPARE(s.intValue("directory/missing", 7), 7);
        // A value that isn't a number throws instead of giving the default; only a missing key
        // returns the default.
        QVERIFY_THROWS_EXCEPTION(Failure, s.intValue("local/scramble_key", 1));

        // Adding read for others makes the constructor throw, with 600 named in the description.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        try {
            platform::IniDeploymentSettings open(path);
            QFAIL("a world-readable settings file was accepted");
        } catch (const Failure& e) {
            QVERIFY(e.number() <= 0);
            QVERIFY(e.description().contains("600"));
        }
        // A settings file that doesn't exist throws too.
        QVERIFY_THROWS_EXCEPTION(Failure, platform::IniDeploymentSettings(dir.filePath("none.ini")));
    }

    void windowsPathsMapUnderTheRootIgnoringCase() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("c/Windows/System32");
        platform::installSettings(std::make_shared<platform::MapDeploymentSettings>(
            QHash<QString, QString>{{"system/root", dir.path() + "/c"}}));
        // localPath puts system/root in place of the drive letter and matches each folder name
        // ignoring case, taking the spelling found on disk; SysWOW64 doesn't exist, so it keeps
        // the spelling given.
        QCOMPARE(platform::SystemFolders::localPath("C:\\windows\\system32\\fdev.dat"),
                 dir.path() + "/c/Windows/System32/fdev.dat");
        QCOMPARE(platform::SystemFolders::localPath("C:\\Windows\\SysWOW64\\fdev.dat"),
                 dir.path() + "/c/Windows/SysWOW64/fdev.dat");
        QCOMPARE(platform::SystemFolders::windowsDirectory(), QString("C:\\Windows"));
        // Empty settings go back in, so later tests don't see this root.
        platform::installSettings(std::make_shared<platform::MapDeploymentSettings>());
    }

    void copyReplaceIsAllOrNothing() {
        QTemporaryDir dir;
        const QString from = dir.filePath("from"), to = dir.filePath("to");
        auto write = [](const QString& p, const QByteArray& b) {
            QFile f(p);
            f.open(QIODevice::WriteOnly);
            f.write(b);
        };
        auto read = [](const QString& p) {
            QFile f(p);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        };
        write(from, "new");
        write(to, "old");
        platform::LocalFileSystem fs;
        // copyReplace writes through a .part file next to the target, which must be gone after a
        // success.
        fs.copyReplace(from, to);
        QCOMPARE(read(to), QByteArray("new"));
        QVERIFY(!QFile::exists(to + ".part"));
        // A missing source fails and leaves the target as it was.
        QVERIFY_THROWS_EXCEPTION(Failure, fs.copyReplace(dir.filePath("missing"), to));
        QCOMPARE(read(to), QByteArray("new"));
        // A target folder that is not there fails cleanly too.
        QVERIFY_THROWS_EXCEPTION(Failure, fs.copyReplace(from, dir.filePath("no/such/dir/x")));
        // Read-only and back.
        fs.setAttributes(to, 1);
        QVERIFY(!(QFile(to).permissions() & QFileDevice::WriteOwner));
        fs.setAttributes(to, 2048);
        QVERIFY(QFile(to).permissions() & QFileDevice::WriteOwner);
    }
};

QTEST_GUILESS_MAIN(PlatformTest)
#include "test_platform.moc"
