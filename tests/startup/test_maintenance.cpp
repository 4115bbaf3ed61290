/*
 * Tests the login window's maintenance keys: F9 clears the enrolment setting, F10 opens the
 * window-settings window, and F5 repairs the local database from its backup. The password rule
 * they share is also tested on its own. init builds a fresh LoginFixture for each test, so the
 * fake server's log, the recorded messages and the local file start over, and cleanup tears it
 * down. atLoginFields enrols the terminal, fills the fake server's db_con, ver and EPASSWORD
 * tables and presses play so the login fields show. Tests queue answers and inputs on the
 * recording messages before pressing the key, then read back the shown messages, the server log,
 * the setting table and widget visibility.
 */
#include "test_login_fakes.h"

#include "data/calculation.h"
#include "startup/login.h"
#include "startup/maintenance.h"

#include <QFile>
#include <QLineEdit>
#include <QtTest>

using testing::text;

namespace {

// Writes one row into the local setting table, each value passed through ScrambleIdentity; the
// local connection is opened for the insert and released after it.
void enrol() {
    dataconnection::OpenLocalConnection();
    using calculation::ScrambleIdentity;
    dataconnection::localConnection().execute(
        "INSERT INTO setting (brand_name, panid, idprefix, id, outlet_name) VALUES (?, ?, ?, ?, ?)",
        {ScrambleIdentity("Kestrel"), ScrambleIdentity("ABCDE1234F"), ScrambleIdentity("KT"),
         ScrambleIdentity("A1001"), ScrambleIdentity("Outlet")});
    dataconnection::releaseLocalConnection();
}

// Counts setting rows through panid: 1 on an enrolled terminal, 0 after a successful clear or
// after repair from a backup taken before enrolment.
int settingRowCount() {
    dataconnection::OpenLocalConnection();
    const int n = dataconnection::localConnection().query("SELECT panid FROM setting").size();
    dataconnection::releaseLocalConnection();
    return n;
}

// A file that cannot be opened reads as an empty array, so two missing files compare equal.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The login-screen controls that play must show and a successful setting clear must hide.
const QStringList kLoginFields = {"lbluser", "lblpass", "btnlogin", "LOGINID", "PASS"};

} // namespace

class MaintenanceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::LoginFixture> fx;

    testing::RecordingMessages& msgs() { return *fx->msgs; }

    // An enrolled terminal on its login fields; EPASSWORD as given.
    startup::Login& atLoginFields(const char* epass, const char* epass1, bool row = true) {
        // Enrolment comes first: without a setting row, play shows the enrolment fields (txtpan,
        // ok) instead of these login fields, as the end of settingClear shows.
        enrol();
        fx->server.dbcon = testing::dbconRow();
        fx->server.tables["ver"] = testing::versionRow("1.9");
        // With row false the table keeps its columns but has no rows, which the setting clear
        // refuses like a wrong password; a null epass (text(nullptr)) stands for a missing stored
        // value.
        fx->server.tables["EPASSWORD"] =
            row ? data::Recordset({"epass", "epass1"}, {{text(epass), text(epass1)}})
                : data::Recordset({"epass", "epass1"}, {});
        auto& w = startup::login();
        w.showWindow();
        // Play makes the first db_con call, which is why settingClear counts one call without Yes
        // and two with it.
        w.play_Click();
        // Q_ASSERT is compiled out of release builds, so this check guards debug runs only.
        for (const QString& n : kLoginFields) Q_ASSERT(w.item(n)->isVisible());
        return w;
    }

private slots:
    void initTestCase() { testing::prepareWindowTests(); }
    // A new fixture per test; cleanup's reset runs its destructor, which closes windows and resets
    // the connections.
    void init() { fx = std::make_unique<testing::LoginFixture>(); }
    void cleanup() { fx.reset(); }

    // The rows fix the rule: the stored value is trimmed but the typed one is not, case counts,
    // and an empty or missing value never matches, even empty against blanks.
    void passwordRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // null: missing
        QTest::addColumn<bool>("matches");
        QTest::newRow("right") << "Clear1" << "Clear1" << true;
        QTest::newRow("stored value trimmed") << "Clear1" << "  Clear1 " << true;
        QTest::newRow("typed value not trimmed") << " Clear1" << "Clear1" << false;
        QTest::newRow("case differs") << "clear1" << "Clear1" << false;
        QTest::newRow("empty against empty") << "" << "" << false;
        QTest::newRow("empty against blanks") << "" << "   " << false;
        QTest::newRow("missing stored value") << "Clear1" << QString() << false;
    }
    void passwordRule() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, matches);
        // Only a null QString becomes nullopt; an empty string stays a present, empty stored
        // value.
        const std::optional<QString> s = stored.isNull() ? std::nullopt : std::optional<QString>(stored);
        QCOMPARE(startup::maintenance::passwordMatches(typed, s), matches);
    }

    void settingClear_data() {
        QTest::addColumn<int>("answer"); // the question's answer
        QTest::addColumn<QVariant>("typed"); // null: cancelled
        // "<no row>" is a marker that atLoginFields turns into an EPASSWORD table without rows.
        QTest::addColumn<QString>("stored");  // null: missing value; "<no row>": no row
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("cleared");
        const int yes = int(platform::MsgAnswer::Yes), no = int(platform::MsgAnswer::No);
        const QString refused = "Invalid Password,Try Again!!!";
        QTest::newRow("right password") << yes << QVariant("Clear1") << " Clear1 "
                                        << QStringList{"Setting Cleared Successfully,Restart Game!!!"} << true;
        QTest::newRow("answered No") << no << QVariant("Clear1") << "Clear1" << QStringList{} << false;
        QTest::newRow("wrong password") << yes << QVariant("Clear2") << "Clear1" << QStringList{refused} << false;
        QTest::newRow("leading blank typed") << yes << QVariant(" Clear1") << "Clear1" << QStringList{refused}
                                             << false;
        // An empty or cancelled password ends silently, while a wrong, missing or rowless one
        // shows the refusal.
        QTest::newRow("empty password") << yes << QVariant("") << "" << QStringList{} << false;
        QTest::newRow("cancelled") << yes << QVariant() << "Clear1" << QStringList{} << false;
        QTest::newRow("missing stored value") << yes << QVariant("Clear1") << QString() << QStringList{refused}
                                              << false;
        QTest::newRow("no EPASSWORD row") << yes << QVariant("Clear1") << "<no row>" << QStringList{refused}
                                          << false;
    }
    void settingClear() {
        QFETCH(int, answer);
        QFETCH(QVariant, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        QFETCH(bool, cleared);
        // The bytes must outlive the call, since atLoginFields reads them through constData.
        const QByteArray s = stored.toUtf8();
        auto& w = atLoginFields(stored.isNull() ? nullptr : s.constData(), "Win1", stored != "<no row>");
        msgs().clear();
        // Queued before F9: the answer goes to the Yes/No question, the input to the password box,
        // and nullopt plays a cancelled input.
        msgs().answers.push_back(platform::MsgAnswer(answer));
        msgs().inputs.push_back(typed.isNull() ? std::nullopt : std::optional<QString>(typed.toString()));
        QTest::keyClick(&w, Qt::Key_F9);
        QCOMPARE(msgs().shown[0].text, QString("Are You Sure To Clear Seeting"));
        QCOMPARE(msgs().shown[0].icon, platform::MsgIcon::None);
        QCOMPARE(msgs().shown[0].buttons, platform::MsgButtons::YesNo);
        QCOMPARE(msgs().shown[0].title, QString("Kestrel"));
        // Only Yes reaches the password prompt, so the result messages start at index 2 after Yes
        // and at 1 after No.
        const bool asked = answer == int(platform::MsgAnswer::Yes);
        if (asked) {
            QCOMPARE(msgs().shown[1].text, QString("Enter Setting Clear Password!!!"));
            QCOMPARE(msgs().shown[1].title, QString("Kestrel"));
        }
        QCOMPARE(msgs().texts().mid(asked ? 2 : 1), messages);
        // Success carries the title "Kestrel", a refusal "Kestrel Alert".
        if (!messages.isEmpty())
            QCOMPARE(msgs().shown.last().title, cleared ? QString("Kestrel") : QString("Kestrel Alert"));
        // The connect runs first (after Yes only).
        QCOMPARE(fx->server.entries("call db_con").size(), answer == int(platform::MsgAnswer::Yes) ? 2 : 1);
        // A successful clear deletes the setting row.
        QCOMPARE(settingRowCount(), cleared ? 0 : 1);
        for (const QString& n : kLoginFields) QCOMPARE(w.item(n)->isVisible(), !cleared);
        if (!cleared) return;
        // The next Enter shows the enrolment fields; the backup stays untouched.
        w.play_Click();
        // With the setting gone, play now shows the enrolment fields.
        QVERIFY(w.item("txtpan")->isVisible());
        QVERIFY(w.item("ok")->isVisible());
    }

    void settingClearEndsWhenTheServerCannotBeReached() {
        auto& w = atLoginFields("Clear1", "Win1");
        // Closes the connection play opened, and openFails then makes each reopen throw; the
        // connect fails before the password prompt, so the queued input is never taken.
        dataconnection::releaseServerConnection();
        fx->server.openFails = true;
        msgs().clear();
        msgs().inputs.push_back(QString("Clear1"));
        w.settingclear();
        // The connect fails with its messages; then the operational connection cannot open.
        QCOMPARE(msgs().texts(), QStringList({"Unable to Connect With Server DBIP,Check Network", "Connection Error",
                                              "Unable to Connect With Server DB,Check Network"}));
        // The failed connect leaves the setting row in place.
        QCOMPARE(settingRowCount(), 1);
    }

    void windowSettings_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // null: missing
        QTest::addColumn<bool>("opens");
        // The stored " Win1" still opens, so the stored value is trimmed here too.
        QTest::newRow("right") << "Win1" << " Win1" << true;
        QTest::newRow("wrong") << "Win2" << "Win1" << false;
        QTest::newRow("case differs") << "win1" << "Win1" << false;
        QTest::newRow("empty box") << "" << "" << false;
        QTest::newRow("missing stored value") << "Win1" << QString() << false;
    }
    void windowSettings() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, opens);
        const QByteArray s = stored.toUtf8();
        // EPASSWORD's second column holds the window-settings password.
        auto& w = atLoginFields("Clear1", stored.isNull() ? nullptr : s.constData());
        msgs().clear();
        QVERIFY(w.winset()->isHidden());
        QTest::keyClick(&w, Qt::Key_F10);
        QVERIFY(w.winset()->isVisible());
        QCOMPARE(w.winset()->toolTip(), QString("Enter Password"));
        QCOMPARE(w.winset()->echoMode(), QLineEdit::Password);
        QTest::keyClicks(w.winset(), typed);
        QTest::keyClick(w.winset(), Qt::Key_Return);
        // The "regmain" window exists only after a match.
        QCOMPARE(ui::windows().exists("regmain"), opens);
        if (opens) {
            QVERIFY(msgs().shown.isEmpty());
            // On success the box hides and empties, and no message shows.
            QVERIFY(w.winset()->isHidden());
            QVERIFY(w.winset()->text().isEmpty());
            QVERIFY(ui::windows().existing("regmain")->isVisible());
        } else {
            // This refusal text has no comma, unlike the setting clear's, and its title is
            // "Kestrel"; the box stays open with the typed text.
            QCOMPARE(msgs().texts(), QStringList{"Invalid Password Try Again!!!"});
            QCOMPARE(msgs().shown[0].title, QString("Kestrel"));
            QVERIFY(w.winset()->isVisible());
            QCOMPARE(w.winset()->text(), typed);
        }
    }

    void theWindowSettingsBoxKeyRules() {
        auto& w = atLoginFields("Clear1", "Win1");
        msgs().clear();
        QTest::keyClick(&w, Qt::Key_F10);
        // The box keeps letters and digits only: "W i-n!1" becomes "Win1".
        QTest::keyClicks(w.winset(), "W i-n!1");
        QCOMPARE(w.winset()->text(), QString("Win1"));
        // A right click locks it; a click with another button unlocks it.
        QTest::mousePress(w.winset(), Qt::RightButton);
        QTest::mouseRelease(w.winset(), Qt::RightButton);
        // Typing while locked leaves the text alone.
        QTest::keyClicks(w.winset(), "X");
        QCOMPARE(w.winset()->text(), QString("Win1"));
        QTest::mouseClick(w.winset(), Qt::LeftButton);
        // After the left click unlocks it, Backspace takes "Win1" to "Win".
        QTest::keyClick(w.winset(), Qt::Key_Backspace);
        QCOMPARE(w.winset()->text(), QString("Win"));
        // A wrong try first, then the right one.
        QTest::keyClick(w.winset(), Qt::Key_Return);
        QCOMPARE(msgs().texts(), QStringList{"Invalid Password Try Again!!!"});
        // "Win" was refused; adding "1" makes "Win1", and the keypad Enter key is accepted like
        // Return.
        QTest::keyClicks(w.winset(), "1");
        QTest::keyClick(w.winset(), Qt::Key_Enter);
        // Still the single earlier message: success adds none.
        QCOMPARE(msgs().shown.size(), 1);
        QVERIFY(ui::windows().exists("regmain"));
        QVERIFY(w.winset()->isHidden());
    }

    void repair_data() {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("localOpen");
        QTest::newRow("with a backup, local open") << true << true;
        QTest::newRow("with a backup, local closed") << true << false;
        QTest::newRow("without a backup") << false << true;
    }
    void repair() {
        QFETCH(bool, backup);
        QFETCH(bool, localOpen);
        auto& w = startup::login();
        w.showWindow();
        // The live local database file in the environment's system32 folder.
        const QString live = fx->env.system32() + "/fdev.dat";
        // Copied before enrol, so the backup holds no setting row.
        if (backup) QVERIFY(QFile::copy(live, dataconnection::backupPath()));
        enrol(); // the live file now differs from the backup
        // Kept to prove that a repair without a backup leaves the live file unchanged.
        const QByteArray before = fileBytes(live);
        if (localOpen) dataconnection::OpenLocalConnection();
        msgs().clear();
        QTest::keyClick(&w, Qt::Key_F5);
        // The local connection ends closed in every case, whether or not it was open before F5.
        QCOMPARE(dataconnection::localConnection().State(), 0);
        if (backup) {
            QCOMPARE(msgs().texts(), QStringList{"Repair Done Successfully"});
            QCOMPARE(fileBytes(live), fileBytes(dataconnection::backupPath()));
            QCOMPARE(settingRowCount(), 0);
        } else {
            QCOMPARE(msgs().shown.size(), 1);
            // Without a backup one "File not found" message shows and both the file and its
            // setting row stay.
            QVERIFY(msgs().shown[0].text.startsWith("File not found"));
            QCOMPARE(fileBytes(live), before);
            QCOMPARE(settingRowCount(), 1);
        }
        // Both outcomes use the Information icon and the "Kestrel" title.
        QCOMPARE(msgs().shown[0].icon, platform::MsgIcon::Information);
        QCOMPARE(msgs().shown[0].title, QString("Kestrel"));
        // Repair makes no server call and opens no server connection.
        QVERIFY(fx->server.log.isEmpty());
    }
};

// The class is declared in this .cpp file, so its moc output is included below.
QTEST_MAIN(MaintenanceTest)
#include "test_maintenance.moc"
