/*
 * Exercises the kiosk platform layer through Qt Test: the shell lock's call sequences, the file
 * and memory policy stores with the enrolment and window-setting policy writes, the lock-file
 * single instance, the autostart desktop entry and the guarded power-off. Most tests build a
 * QTemporaryDir and, where settings matter, a testing::TerminalEnvironment whose settings point
 * the real implementations at that folder. Each data-driven slot has a matching _data slot that
 * adds the columns and rows, and QFETCH reads them back one row at a time. The last tests check
 * that ScopedKioskDoubles swaps recording doubles in behind the global accessors only for its own
 * scope.
 */
#include "test_files.h"
#include "environment.h"
#include "platform/failure.h"
#include "platform/kiosk_autostart.h"
#include "platform/kiosk_doubles.h"
#include "platform/kiosk_policy_store.h"
#include "platform/kiosk_power.h"
#include "platform/kiosk_shell_lock.h"
#include "platform/kiosk_single_instance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using kestrel::Failure;
using testing::writeFile;
using platform::Policy;

namespace {


// Returns the whole file decoded as UTF-8, or an empty string when it can't be opened, so a
// missing file reads the same as an empty one.
QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

using Writes = QList<QPair<Policy, std::int32_t>>;

} // namespace

// QFETCH can only carry registered types, so the optional value, the write list and the boxes
// struct are declared here to serve as test data columns.
Q_DECLARE_METATYPE(std::optional<std::int32_t>)
Q_DECLARE_METATYPE(Writes)
Q_DECLARE_METATYPE(platform::WindowSettingBoxes)

class KioskPlatformTest : public QObject {
    Q_OBJECT
private slots:
    // ---- shell lock ----------------------------------------------------

    void loadLocksEightPartsInOrder() {
        // RecordingShellLock logs each call as a string with its arguments, so the comparison
        // checks order and arguments together.
        platform::RecordingShellLock lock;
        platform::lockShellAtLoad(lock);
        // Loading touches eight parts and leaves the desktop and the keys alone; each call passes
        // 0.
        QCOMPARE(lock.calls, (QStringList{"StartButton_Show_Hide(0)", "Taskbar_Show_Hide(0)", "Clock_Show_Hide(0)",
                                          "AltTab1_Enable_Disable(0)", "AltTab2_Enable_Disable(0, 0)",
                                          "TaskManager_Enable_Disable(0)", "CtrlAltDel_Enable_Disable(0)",
                                          "TaskSwitching_Enable_Disable(0)"}));
    }

    void exitAndUnloadReleaseAllTenInOrder() {
        // Both release paths must give this identical ten-call list, which also restores the
        // desktop and keys that loading left alone, each with -1.
        const QStringList release{"Desktop_Show_Hide(-1)",         "StartButton_Show_Hide(-1)",
                                  "Taskbar_Show_Hide(-1)",         "Clock_Show_Hide(-1)",
                                  "Keys_Enable_Disable(-1)",       "AltTab1_Enable_Disable(-1)",
                                  "AltTab2_Enable_Disable(0, -1)", "TaskSwitching_Enable_Disable(-1)",
                                  "TaskManager_Enable_Disable(-1)", "CtrlAltDel_Enable_Disable(-1)"};
        platform::RecordingShellLock atExit, atUnload;
        platform::releaseShellAtExit(atExit);
        platform::releaseShellAtUnload(atUnload);
        QCOMPARE(atExit.calls, release);
        QCOMPARE(atUnload.calls, release);
    }

    void sessionLockKeepsTheState() {
        // SessionShellLock keeps state instead of a call log: locked() turns true after the load
        // sequence and false again after the exit release.
        platform::SessionShellLock lock;
        QVERIFY(!lock.locked());
        platform::lockShellAtLoad(lock);
        QVERIFY(lock.locked());
        // isOn is false for a part that the load sequence hid or disabled.
        QVERIFY(!lock.isOn(platform::SessionShellLock::Taskbar));
        QVERIFY(!lock.isOn(platform::SessionShellLock::CtrlAltDel));
        // The desktop and the keys are never hidden or disabled.
        QVERIFY(lock.isOn(platform::SessionShellLock::Desktop));
        QVERIFY(lock.isOn(platform::SessionShellLock::Keys));
        platform::releaseShellAtExit(lock);
        QVERIFY(!lock.locked());
    }

    // ---- policy store --------------------------------------------------

    void policyFileReadsAbsentZeroAndOne_data() {
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::addColumn<std::optional<std::int32_t>>("noRun");
        QTest::addColumn<bool>("lockOn"); // the kiosk test (absent: it fails)
        // Rows append "=value" and a newline to this key to build the file text.
        const QByteArray key = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\NoRun";
        QTest::newRow("no file") << QByteArray() << std::optional<std::int32_t>() << false;
        // A file holding only other policies reads NoRun as absent, the same as having no file.
        QTest::newRow("other values only")
            << QByteArray("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\NoFind=0\n")
            << std::optional<std::int32_t>() << false;
        QTest::newRow("zero") << key + "=0\n" << std::optional<std::int32_t>(0) << false;
        QTest::newRow("one") << key + "=1\n" << std::optional<std::int32_t>(1) << true;
        // Any value other than 0 counts as the lock being on, as the value 2 row shows.
        QTest::newRow("two") << key + "=2\n" << std::optional<std::int32_t>(2) << true;
        // Key matching ignores case and takes the long hive name as equal to the short one.
        QTest::newRow("long hive name, other case")
            << QByteArray("HKEY_LOCAL_MACHINE\\SOFTWARE\\microsoft\\windows\\CurrentVersion\\Policies\\Explorer\\NORUN=0\n")
            << std::optional<std::int32_t>(0) << false;
    }

    void policyFileReadsAbsentZeroAndOne() {
        QFETCH(QByteArray, file);
        QFETCH(std::optional<std::int32_t>, noRun);
        QFETCH(bool, lockOn);
        QTemporaryDir dir;
        const QString path = dir.filePath("policies");
        // An empty column means no file is created, which covers the missing-file case.
        if (!file.isEmpty()) writeFile(path, file);
        platform::FilePolicyStore store(path);
        QCOMPARE(store.value(Policy::NoRun), noRun);
        if (noRun) {
            // read() returns the plain number and is only called here when value() found the
            // policy.
            QCOMPARE(store.read(Policy::NoRun), *noRun);
            QCOMPARE(platform::kioskLockOn(store), lockOn);
        } else {
            // With NoRun absent, kioskLockOn throws a Failure instead of returning false; the
            // failure carries a negative number and names the policy.
            try {
                platform::kioskLockOn(store);
                QFAIL("an absent Run policy passed the kiosk test");
            } catch (const Failure& e) {
                QVERIFY(e.number() < 0);
                QVERIFY(e.description().contains("NoRun"));
            }
        }
    }

    void policyWritesReplaceAndKeepOtherLines() {
        QTemporaryDir dir;
        // The sub folder doesn't exist yet, so the first write has to create it.
        const QString path = dir.filePath("sub/policies");
        platform::FilePolicyStore store(path);
        store.write(Policy::NoRun, 1);
        store.write(Policy::NoDriveTypeAutoRun, 91);
        // Writing NoRun again replaces its line instead of adding one, so the file ends with a
        // single NoRun= line while the NoDriveTypeAutoRun line survives.
        store.write(Policy::NoRun, 0);
        QCOMPARE(store.value(Policy::NoRun), std::optional<std::int32_t>(0));
        QCOMPARE(store.value(Policy::NoDriveTypeAutoRun), std::optional<std::int32_t>(91));
        QCOMPARE(store.value(Policy::NoFind), std::optional<std::int32_t>());
        const QString text = readFile(path);
        // One more store on the same path rereads the file, which shows the values were stored on
        // disk and not only in this object.
        QCOMPARE(text.count("NoRun="), 1);
        // A fresh store on the same file sees the same values.
        QCOMPARE(platform::FilePolicyStore(path).value(Policy::NoRun), std::optional<std::int32_t>(0));
    }

    void aRefusedPolicyWriteFails() {
        QTemporaryDir dir;
        // A plain file sits where the store's folder should go, so creating the folder fails and
        // the write is refused.
        writeFile(dir.filePath("plain"), "not a folder");
        platform::FilePolicyStore store(dir.filePath("plain/policies"));
        try {
            store.write(Policy::NoRun, 1);
            QFAIL("a refused write was taken for a success");
        } catch (const Failure& e) {
            QVERIFY(e.number() <= 0);
        }
        // Through the setting too, as the program's store uses it.
        testing::TerminalEnvironment env;
        // kiosk/policy_file chooses the file that platform::policyStore() opens, so this checks
        // the refusal through the configured path.
        env.settings().set("kiosk/policy_file", dir.filePath("plain/policies"));
        QVERIFY_THROWS_EXCEPTION(Failure, platform::writeEnrolmentPolicies(platform::policyStore()));
        env.settings().set("kiosk/policy_file", dir.filePath("ok/policies"));
        // With a path whose folder can be made, the enrolment writes succeed and leave
        // WriteProtect at 1.
        platform::writeEnrolmentPolicies(platform::policyStore());
        QCOMPARE(platform::FilePolicyStore(dir.filePath("ok/policies")).value(Policy::WriteProtect),
                 std::optional<std::int32_t>(1));
    }

    void enrolmentWritesInOrderAndStopsAtARefusal() {
        platform::MemoryPolicyStore store;
        // MemoryPolicyStore logs each accepted write and throws for any policy listed in refuse.
        store.refuse = {Policy::NoDrives};
        QVERIFY_THROWS_EXCEPTION(Failure, platform::writeEnrolmentPolicies(store));
        // The log holds the five writes before NoDrives and nothing after it, so enrolment stops
        // at the first refusal instead of skipping past it.
        QCOMPARE(store.writes, (Writes{{Policy::NoRun, 1}, {Policy::DisableTaskMgr, 1}, {Policy::Restrict_Run, 1},
                                       {Policy::DisableConfig, 1}, {Policy::DisableSR, 1}}));
        store.refuse.clear();
        store.writes.clear();
        platform::writeEnrolmentPolicies(store);
        // Without refusals the log equals enrolmentPolicyWrites() exactly; that list leaves out
        // DisableRegistryTools and NoFind and stores 28 for NoDriveTypeAutoRun.
        QCOMPARE(store.writes, platform::enrolmentPolicyWrites());
        QVERIFY(!store.values.contains(Policy::DisableRegistryTools));
        QVERIFY(!store.values.contains(Policy::NoFind));
        QCOMPARE(store.values.value(Policy::NoDriveTypeAutoRun), 28);
    }

    void windowSettingBoxesWrite_data() {
        QTest::addColumn<platform::WindowSettingBoxes>("boxes");
        QTest::addColumn<Writes>("writes");
        // A default-built WindowSettingBoxes has every box ticked and gives these eleven writes in
        // fixed order.
        platform::WindowSettingBoxes all;
        QTest::newRow("all ticked") << all
            << Writes{{Policy::NoRun, 1}, {Policy::DisableTaskMgr, 1}, {Policy::DisableRegistryTools, 1},
                      {Policy::Restrict_Run, 1}, {Policy::DisableConfig, 1}, {Policy::DisableSR, 1},
                      {Policy::NoDrives, 4}, {Policy::NoViewOnDrive, 4}, {Policy::NoDriveTypeAutoRun, 28},
                      {Policy::NoFind, 1}, {Policy::WriteProtect, 1}};
        // Ten boxes with only the ninth ticked: NoFind comes out 1, and every other policy is
        // still written, as 0, except NoDriveTypeAutoRun, which gets 91 here instead of 28.
        platform::WindowSettingBoxes searchOnly{false, false, false, false, false, false, false, false, true, false};
        QTest::newRow("search alone") << searchOnly
            << Writes{{Policy::NoRun, 0}, {Policy::DisableTaskMgr, 0}, {Policy::DisableRegistryTools, 0},
                      {Policy::Restrict_Run, 0}, {Policy::DisableConfig, 0}, {Policy::DisableSR, 0},
                      {Policy::NoDrives, 0}, {Policy::NoViewOnDrive, 0}, {Policy::NoDriveTypeAutoRun, 91},
                      {Policy::NoFind, 1}, {Policy::WriteProtect, 0}};
    }

    void windowSettingBoxesWrite() {
        QFETCH(platform::WindowSettingBoxes, boxes);
        QFETCH(Writes, writes);
        QCOMPARE(platform::windowSettingWrites(boxes), writes);
    }

    // ---- single instance -----------------------------------------------

    void singleInstanceIsHeldAndReleased() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Kestrel.lock");
        // Two objects on the same path play two running copies of the program.
        platform::LockFileSingleInstance first(path), second(path);
        // The first isAlreadyRunning call takes the free lock and reports false; asking again
        // while holding it keeps the lock and still reports false.
        QVERIFY(!first.isAlreadyRunning());
        QVERIFY(first.holds());
        QVERIFY(!first.isAlreadyRunning()); // asking again keeps it
        // The second object finds the lock taken and doesn't come to hold it.
        QVERIFY(second.isAlreadyRunning());
        QVERIFY(!second.holds());
        // After release the roles swap: second's check now takes the lock, so first finds the
        // program already running.
        first.release();
        QVERIFY(!second.isAlreadyRunning());
        QVERIFY(first.isAlreadyRunning());
    }

    void lockIsNamedAfterTheTitleInTheConfiguredFolder() {
        testing::TerminalEnvironment env;
        QTemporaryDir dir;
        env.settings().set("kiosk/lock_folder", dir.path());
        // configuredPath joins the kiosk/lock_folder setting with the fixed name Kestrel.lock.
        QCOMPARE(platform::LockFileSingleInstance::configuredPath(), dir.filePath("Kestrel.lock"));
    }

    void aLockLeftByADeadProcessDoesNotBlock() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Kestrel.lock");
        // A lock file left behind by an earlier run.
        writeFile(path, "99999999\n");
        {
            // Text left in the file doesn't count as holding it; the lock this object takes ends
            // with its scope, which the child's flock below depends on.
            platform::LockFileSingleInstance s(path);
            QVERIFY(!s.isAlreadyRunning());
        }
        // A process that holds the lock and is then ended.
        int ready[2];
        // The pipe lets the parent wait until the child has actually tried to take the lock.
        QCOMPARE(::pipe(ready), 0);
        const QByteArray name = QFile::encodeName(path);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child opens the same file, tries a non-blocking exclusive flock, reports '1' or
            // '0' through the pipe and then sleeps until killed, so a lock it took stays held.
            const int fd = ::open(name.constData(), O_RDWR);
            const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? '1' : '0';
            [[maybe_unused]] auto w = ::write(ready[1], &ok, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char ok = 0;
        // Blocks until the child's byte arrives.
        QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
        ::close(ready[0]);
        platform::LockFileSingleInstance s(path);
        // The result is only stored here and checked after kill and waitpid, because a failing
        // QCOMPARE returns at once and would leave the child running.
        const bool heldByChild = s.isAlreadyRunning();
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        QCOMPARE(ok, '1');
        QVERIFY(heldByChild);
        // Once the child is dead its flock is gone, so the same object now takes the lock.
        QVERIFY(!s.isAlreadyRunning());
    }

    // ---- autostart ------------------------------------------------------

    void autostartEntryIsWrittenAndRemoved() {
        testing::TerminalEnvironment env;
        QTemporaryDir dir;
        // kiosk/autostart_folder chooses where the entry file goes; the folder doesn't exist
        // beforehand.
        env.settings().set("kiosk/autostart_folder", dir.filePath("autostart"));
        // The program path holds a blank, which the Exec line has to quote.
        platform::XdgAutostart a("/opt/kestrel terminal/bin/kestrel", "/etc/kestrel/kestrel.ini");
        QVERIFY(!a.isRegistered());
        a.registerProgram();
        QVERIFY(a.isRegistered());
        QCOMPARE(a.entryPath(), dir.filePath("autostart/Kestrel.desktop"));
        const QString text = readFile(a.entryPath());
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nType=Application\n"));
        QVERIFY(text.contains("\nName=Kestrel\n"));
        // Exec starts env with KESTREL_SETTINGS set to the settings path, with each word in double
        // quotes.
        QVERIFY(text.contains(
            "\nExec=env \"KESTREL_SETTINGS=/etc/kestrel/kestrel.ini\" \"/opt/kestrel terminal/bin/kestrel\"\n"));
        // Registering a second time rewrites the identical text.
        a.registerProgram(); // again: the same entry
        QCOMPARE(readFile(a.entryPath()), text);
        a.unregisterProgram();
        QVERIFY(!a.isRegistered());
        QVERIFY(!QFile::exists(a.entryPath()));
        // Unregistering with no entry left must not throw.
        a.unregisterProgram(); // none left: nothing to do
    }

    // The expected values show that $ and a double quote each get two backslashes in front, a
    // backslash becomes four and % becomes %%, all inside double quotes; the C++ literals double
    // each backslash once more.
    void execArgumentsAreQuoted_data() {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << "/usr/bin/kestrel" << "\"/usr/bin/kestrel\"";
        QTest::newRow("blank") << "/a b/k" << "\"/a b/k\"";
        QTest::newRow("dollar and quote") << "/a$HOME/\"k" << "\"/a\\\\$HOME/\\\\\"k\"";
        QTest::newRow("backslash") << "/a\\b" << "\"/a\\\\\\\\b\"";
        QTest::newRow("percent") << "/100%/k" << "\"/100%%/k\"";
    }

    void execArgumentsAreQuoted() {
        QFETCH(QString, arg);
        QFETCH(QString, quoted);
        QCOMPARE(platform::desktopExecArgument(arg), quoted);
    }

    void anUnwritableAutostartEntryFails() {
        testing::TerminalEnvironment env;
        QTemporaryDir dir;
        writeFile(dir.filePath("plain"), "not a folder");
        // A plain file blocks the autostart folder, so registerProgram has to throw instead of
        // reporting success.
        env.settings().set("kiosk/autostart_folder", dir.filePath("plain/autostart"));
        platform::XdgAutostart a("/usr/bin/kestrel", {});
        QVERIFY_THROWS_EXCEPTION(Failure, a.registerProgram());
        // A newline in the program path makes entryText throw on its own, without any file write.
        QVERIFY_THROWS_EXCEPTION(Failure, platform::XdgAutostart("/bin/k\nx", {}).entryText());
    }

    // ---- power-off ------------------------------------------------------

    void powerOffOnlyWhereAllowed_data() {
        QTest::addColumn<QString>("allow"); // "-": the setting is absent
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("started");
        // Absent, empty, 0, false and no all deny power-off: nothing is started and the request is
        // only recorded.
        QTest::newRow("absent") << "-" << "" << QStringList{};
        QTest::newRow("empty") << "" << "" << QStringList{};
        QTest::newRow("0") << "0" << "" << QStringList{};
        QTest::newRow("false") << "false" << "" << QStringList{};
        QTest::newRow("no") << "no" << "" << QStringList{};
        // Allowed with no command of its own, powerOff runs systemctl poweroff.
        QTest::newRow("true") << "true" << "" << QStringList{"systemctl", "poweroff"};
        // A configured command is split on blanks into the program and its arguments.
        QTest::newRow("1, own command") << "1" << "/sbin/shutdown -h now" << QStringList{"/sbin/shutdown", "-h", "now"};
    }

    void powerOffOnlyWhereAllowed() {
        QFETCH(QString, allow);
        QFETCH(QString, command);
        QFETCH(QStringList, started);
        testing::TerminalEnvironment env;
        if (allow != "-") env.settings().set("kiosk/allow_power_off", allow);
        if (!command.isEmpty()) env.settings().set("kiosk/power_off_command", command);
        QStringList ran;
        // The injected starter keeps the program and arguments it was given and reports success,
        // so no real power-off takes place.
        platform::SystemPowerControl power([&](const QString& program, const QStringList& args) {
            ran = QStringList{program} + args;
            return true;
        });
        const auto outcome = power.powerOff();
        QCOMPARE(ran, started);
        // A denied request comes back Recorded with one entry in recordedRequests; a started one
        // leaves that list empty.
        if (started.isEmpty()) {
            QCOMPARE(outcome, platform::PowerControl::Outcome::Recorded);
            QCOMPARE(power.recordedRequests().size(), qsizetype(1));
        } else {
            QCOMPARE(outcome, platform::PowerControl::Outcome::Started);
            QVERIFY(power.recordedRequests().isEmpty());
        }
    }

    void aPowerOffThatCannotStartSaysSo() {
        testing::TerminalEnvironment env;
        // yes also allows power-off; a starter that returns false makes powerOff report Failed.
        env.settings().set("kiosk/allow_power_off", "yes");
        platform::SystemPowerControl power([](const QString&, const QStringList&) { return false; });
        QCOMPARE(power.powerOff(), platform::PowerControl::Outcome::Failed);
    }

    void doublesStandInForTheScopeOnly() {
        {
            // While doubles lives, each platform accessor returns the matching double.
            platform::ScopedKioskDoubles doubles;
            platform::lockShellAtLoad(platform::shellLock());
            // The eight calls are the load sequence, recorded by the double instead of changing
            // the real session.
            QCOMPARE(doubles.shellLock->calls.size(), qsizetype(8));
            doubles.instance->running = true;
            QVERIFY(platform::singleInstance().isAlreadyRunning());
            platform::writeEnrolmentPolicies(platform::policyStore());
            // The double's store now holds NoRun=1 from the enrolment writes, so the kiosk test
            // passes.
            QVERIFY(platform::kioskLockOn(*doubles.policies));
            platform::autostart().registerProgram();
            QVERIFY(doubles.autostart->registered);
            platform::power().powerOff();
            QCOMPARE(doubles.power->requests, 1);
        }
        // Once the scope ends the accessors return the real implementations again.
        QVERIFY(dynamic_cast<platform::SessionShellLock*>(&platform::shellLock()));
        QVERIFY(dynamic_cast<platform::SystemPowerControl*>(&platform::power()));
        QVERIFY(dynamic_cast<platform::LockFileSingleInstance*>(&platform::singleInstance()));
    }

    void theProgramsPowerOffIsRecordedByDefault() {
        testing::TerminalEnvironment env; // no kiosk/allow_power_off
        // installPower(nullptr) puts back a SystemPowerControl, which records the request when
        // kiosk/allow_power_off is not set.
        platform::installPower(nullptr);
        QCOMPARE(platform::power().powerOff(), platform::PowerControl::Outcome::Recorded);
    }
};


// Runs every private slot under a QCoreApplication with no GUI; the moc include supplies the
// Q_OBJECT code for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(KioskPlatformTest)
#include "test_kiosk_platform.moc"
