// The hand-over script run for real on a dummy program in a temporary folder,
// and the close request that the script sends.
#include "platform/failure.h"
#include "platform/update_close.h"
#include "platform/update_handover.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing log or a vanished /proc entry
// reads as "nothing there" rather than failing the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates any earlier content, aborts the whole run if the file cannot be opened, and sets owner
// read, write and execute permissions after closing so the script can be run directly by its path.
void writeProgram(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    f.write(text);
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A program folder with a dummy terminal that this test starts itself and
// ends by its process id, should the script leave it running.
class DummyTerminal {
public:
    // closes: whether the dummy ends at a close request.
    explicit DummyTerminal(bool closes = true) {
        // The log lives inside the temporary folder, so each fixture gets its own log and it
        // disappears with the folder.
        log_ = dir_.filePath("log");
        // With closes false the trap action is empty, and an empty trap makes sh ignore TERM, so
        // the dummy keeps running through a close request.
        const QByteArray onClose = closes ? "echo closed >> " + log_.toUtf8() + "; exit 0" : "";
        // The loop backgrounds sleep and waits on it because a signal interrupts wait at once,
        // whereas a foreground sleep would delay the trap until the sleep ended.
        writeProgram(program(), "#!/bin/sh\n"
                                "trap '" + onClose + "' TERM\n"
                                "echo \"v1 started\" >> " + log_.toUtf8() + "\n"
                                "while :; do sleep 1 & wait $!; done\n");
        // The folder is the working directory and pid_ receives the process id that plan() passes
        // to the script.
        if (!QProcess::startDetached(program(), {}, folder(), &pid_)) qFatal("the dummy did not start");
    }
    // Requiring pid_ above 1 keeps kill away from 0, which targets the whole process group, and
    // from 1; the /proc check guards against the id having been reused by another process.
    ~DummyTerminal() {
        // Only our own dummy, identified by its pid and its folder in the command line.
        if (pid_ > 1 && readAll(QStringLiteral("/proc/%1/cmdline").arg(pid_)).contains(folder().toUtf8()))
            ::kill(pid_t(pid_), SIGKILL);
    }
    QString folder() const { return dir_.path(); }
    QString program() const { return dir_.filePath("kestrel"); }
    QString log() const { return QString::fromUtf8(readAll(log_)); }
    QString logPath() const { return log_; }
    qint64 pid() const { return pid_; }

    // programFile is the bare name "kestrel", so it matches program() inside folder(); waitSeconds
    // bounds how long the script waits for the close.
    platform::HandoverPlan plan(bool installer, int waitSeconds = 20) const {
        platform::HandoverPlan p;
        p.folder = folder();
        p.programFile = "kestrel";
        p.installer = installer;
        p.processId = pid_;
        p.waitSeconds = waitSeconds;
        return p;
    }

    // Runs the script as the terminal starts it, and waits (bounded) for its end.
    int runScript(const QString& script) {
        QProcess sh;
        sh.setWorkingDirectory(folder());
        sh.start("/bin/sh", {script});
        // After 60 seconds the shell is killed and -1 is returned, so a hanging script fails the
        // comparison instead of stalling the test run.
        if (!sh.waitForFinished(60000)) {
            sh.kill();
            sh.waitForFinished(5000);
            return -1;
        }
        return sh.exitCode();
    }

private:
    QTemporaryDir dir_;
    QString log_;
    qint64 pid_ = 0;
};

} // namespace

class UpdateHandoverTest : public QObject {
    Q_OBJECT
private slots:
    void autoClosesReplacesAndRestartsTheProgram() {
        DummyTerminal terminal;
        // Waiting for "v1 started" ensures the dummy has set its trap before the script can send a
        // close request.
        QTRY_VERIFY_WITH_TIMEOUT(terminal.log().contains("v1 started"), 10000);
        // The replacement logs its working directory, which proves that the restart happened
        // inside the program folder.
        const QByteArray v2 = "#!/bin/sh\necho \"v2 started in $(pwd)\" >> " + terminal.logPath().toUtf8() + "\n";
        writeProgram(terminal.folder() + "/update.exe", v2);

        const QString script = platform::writeHandoverScript(terminal.plan(false));
        QCOMPARE(script, terminal.folder() + "/test.sh");
        QCOMPARE(terminal.runScript(script), 0);

        // The restarted program may still be writing its line after the script returns, so the log
        // is polled before the exact comparison.
        QTRY_VERIFY_WITH_TIMEOUT(terminal.log().contains("v2 started in " + terminal.folder()), 10000);
        // The line order shows that the old program closed before the new one started.
        QCOMPARE(terminal.log(), "v1 started\nclosed\nv2 started in " + terminal.folder() + "\n");
        QCOMPARE(readAll(terminal.program()), v2);
        QVERIFY(QFileInfo(terminal.program()).isExecutable());
        QVERIFY(!QFile::exists(terminal.folder() + "/update.exe"));
        QVERIFY(!QFile::exists(script));
    }

    // In installer mode update.exe is run rather than copied over the program; it logs "program
    // still there" if kestrel exists, so the expected log proves the program was removed first.
    void installerRunsAfterTheProgramIsGone() {
        DummyTerminal terminal;
        QTRY_VERIFY_WITH_TIMEOUT(terminal.log().contains("v1 started"), 10000);
        const QByteArray log = terminal.logPath().toUtf8();
        writeProgram(terminal.folder() + "/update.exe",
                     "#!/bin/sh\n"
                     "if [ -e kestrel ]; then echo \"program still there\" >> " + log + "; fi\n"
                     "echo \"installer ran in $(pwd)\" >> " + log + "\n");

        const QString script = platform::writeHandoverScript(terminal.plan(true));
        QCOMPARE(terminal.runScript(script), 0);

        QCOMPARE(terminal.log(), "v1 started\nclosed\ninstaller ran in " + terminal.folder() + "\n");
        QVERIFY(!QFile::exists(terminal.program()));
        QVERIFY(QFile::exists(terminal.folder() + "/update.exe"));
        QVERIFY(!QFile::exists(script));
    }

    // The dummy ignores TERM and the wait is 1 second, so the script must give up with exit code 1
    // and leave the program, the download and the log untouched.
    void aProgramThatDoesNotCloseIsLeftAsItIs() {
        DummyTerminal terminal(false);
        QTRY_VERIFY_WITH_TIMEOUT(terminal.log().contains("v1 started"), 10000);
        const QByteArray before = readAll(terminal.program());
        writeProgram(terminal.folder() + "/update.exe", "#!/bin/sh\necho v2 >> " + terminal.logPath().toUtf8() + "\n");

        const QString script = platform::writeHandoverScript(terminal.plan(false, 1));
        QCOMPARE(terminal.runScript(script), 1);

        QCOMPARE(readAll(terminal.program()), before);
        QVERIFY(QFile::exists(terminal.folder() + "/update.exe"));
        QVERIFY(!QFile::exists(script));
        QCOMPARE(terminal.log(), QString("v1 started\n"));
        // Signal 0 only checks that the process still exists.
        QVERIFY(::kill(pid_t(terminal.pid()), 0) == 0); // still running; the fixture ends it
    }

    // Each row is a plan that handoverScript must reject by throwing kestrel::Failure.
    void unsafePlansAreRefused_data() {
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("programFile");
        QTest::newRow("pid 0 names the whole group") << qint64(0) << "/opt/kestrel" << "kestrel";
        QTest::newRow("pid 1") << qint64(1) << "/opt/kestrel" << "kestrel";
        QTest::newRow("negative pid") << qint64(-1) << "/opt/kestrel" << "kestrel";
        QTest::newRow("relative folder") << qint64(4242) << "kestrel" << "kestrel";
        QTest::newRow("program in another folder") << qint64(4242) << "/opt/kestrel" << "../bin/kestrel";
        QTest::newRow("program is the download") << qint64(4242) << "/opt/kestrel" << "update.exe";
        QTest::newRow("program is the script") << qint64(4242) << "/opt/kestrel" << "test.sh";
        QTest::newRow("no program") << qint64(4242) << "/opt/kestrel" << "";
    }
    void unsafePlansAreRefused() {
        QFETCH(qint64, pid);
        QFETCH(QString, folder);
        QFETCH(QString, programFile);
        platform::HandoverPlan plan;
        plan.processId = pid;
        plan.folder = folder;
        plan.programFile = programFile;
        // handoverScript only builds the text, so a refused plan throws before any file is
        // written.
        QVERIFY_THROWS_EXCEPTION(kestrel::Failure, platform::handoverScript(plan));
    }

    void oddProgramNamesStayOneWord() {
        // A quote or a blank in the name must not turn into shell syntax.
        QTemporaryDir dir;
        // The quote, the blanks and the command substitution would each break or run as shell
        // syntax if the name were not quoted properly.
        const QString name = "it's a $(touch pwned) kestrel";
        writeProgram(dir.filePath(name), "#!/bin/sh\necho old\n");
        writeProgram(dir.filePath("update.exe"), "#!/bin/sh\necho new\n");
        platform::HandoverPlan plan;
        plan.folder = dir.path();
        plan.programFile = name;
        plan.processId = 2147483646; // no such process: nothing to wait for
        plan.installer = false;
        const QString script = platform::writeHandoverScript(plan);
        QProcess sh;
        sh.start("/bin/sh", {script});
        QVERIFY(sh.waitForFinished(30000));
        QCOMPARE(sh.exitCode(), 0);
        QCOMPARE(readAll(dir.filePath(name)), QByteArray("#!/bin/sh\necho new\n"));
        QVERIFY(!QFile::exists(dir.filePath("pwned")));
        // sh was started without a working directory, so a substitution that escaped quoting could
        // create pwned in the test's own current directory as well as in the temporary folder.
        QVERIFY(!QFile::exists(QDir::current().filePath("pwned")));
    }

    void closeRequestArrivesAsASignal() {
        // The spy is created before the signal is sent, so instance() has already run; the test
        // process must survive its own SIGTERM and instead emit closeRequested once.
        QSignalSpy requested(&platform::CloseRequests::instance(), &platform::CloseRequests::closeRequested);
        ::kill(::getpid(), SIGTERM);
        QVERIFY(requested.wait(10000));
        QCOMPARE(requested.size(), 1);
    }
};

// A core application without a GUI still provides the event loop that QSignalSpy::wait and
// QProcess need.
QTEST_GUILESS_MAIN(UpdateHandoverTest)
#include "test_update_handover.moc"
