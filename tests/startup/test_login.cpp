/*
 * Qt Test cases for the start-up login window, from loading and exit through connecting,
 * enrolment, the agent login and the login-card scan. init gives each test a fresh LoginFixture
 * and clears state::login; cleanup destroys the fixture. A test fills the fixture's fake server
 * tables, network, kiosk and clock, then drives the window through its slots, key presses and
 * clicks. It then checks the recorded messages, which named items are visible, the fake server's
 * log, the stored identity rows, and whether the local, server and directory connections are open.
 * The helpers enrol an identity directly in the local setting table, read it back, and bring a
 * window to the login fields.
 */
#include "test_login_fakes.h"

#include "data/calculation.h"
#include "data/state.h"
#include "startup/login.h"
#include "platform/update_engine.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using testing::text;
using platform::MsgIcon;

namespace {

// Ordered shell-lock calls expected when the window loads. QCOMPARE checks the order and the
// arguments exactly.
const QStringList kLockCalls = {
    "StartButton_Show_Hide(0)", "Taskbar_Show_Hide(0)",         "Clock_Show_Hide(0)",
    "AltTab1_Enable_Disable(0)", "AltTab2_Enable_Disable(0, 0)", "TaskManager_Enable_Disable(0)",
    "CtrlAltDel_Enable_Disable(0)", "TaskSwitching_Enable_Disable(0)"};
// Ordered calls expected when the lock is given back. Desktop and Keys appear here but not in the
// load list.
const QStringList kReleaseCalls = {
    "Desktop_Show_Hide(-1)",         "StartButton_Show_Hide(-1)",      "Taskbar_Show_Hide(-1)",
    "Clock_Show_Hide(-1)",           "Keys_Enable_Disable(-1)",        "AltTab1_Enable_Disable(-1)",
    "AltTab2_Enable_Disable(0, -1)", "TaskSwitching_Enable_Disable(-1)", "TaskManager_Enable_Disable(-1)",
    "CtrlAltDel_Enable_Disable(-1)"};

// Names passed to Login::item. shown and hidden use them to check the enrolment part of the window
// as a group.
const QStringList kEnrolment = {"Label3", "txtpan", "outn", "outlet", "ac", "tid", "lblpas", "tpass", "ok"};
const QStringList kLoginFields = {"lbluser", "lblpass", "btnlogin", "LOGINID", "PASS"};

// Default client_info values served to the window. climit is 5000 and amount is 100, so the
// default row is within its limit. pass and pass1 are the two codes the tests expect to be
// accepted. Tests change one member at a time, and set it to nullptr where the row should lack
// that value.
struct Client {
    const char* amount = "100";
    const char* climit = "5000";
    const char* status = "ACTIVE";
    const char* pass = "AB12CD34EF";
    const char* pass1 = "ZZ99YY88XX";
    const char* panid = "ABCDE1234F";
    const char* claimLimit = "250.456";
    const char* clientid = "A1001";
};

// Builds a one-row recordset whose twelve values follow the column-name list in order. stockistid,
// stockist, bopt and idprefix carry surrounding blanks. The full-login test expects "S77", "North
// Stockist" and "y", so the window must trim them.
data::Recordset clientRow(const Client& c) {
    return data::Recordset({"amount", "climit", "status", "PASS", "PASS1", "panid", "stockistid", "stockist",
                            "claim_limit", "bopt", "clientid", "idprefix"},
                           {{text(c.amount), text(c.climit), text(c.status), text(c.pass), text(c.pass1),
                             text(c.panid), text(" S77 "), text(" North Stockist "), text(c.claimLimit), text(" y "),
                             text(c.clientid), text(" KT ")}});
}

// One sale_allow_id row. The login tests pass lowercase or capital n to switch the sale screens.
data::Recordset saleAllow(const char* s5, const char* s10) {
    return data::Recordset({"sale_5gm", "sale_10gm"}, {{text(s5), text(s10)}});
}

// True when every named item is visible; an empty list gives true. Qt reports a widget of an
// unshown window as not visible, so this needs the window shown.
bool shown(startup::Login& w, const QStringList& names) {
    for (const QString& n : names)
        if (!w.item(n)->isVisible()) return false;
    return true;
}
// True when no named item is visible. On a window that was never shown this holds trivially.
bool hidden(startup::Login& w, const QStringList& names) {
    for (const QString& n : names)
        if (w.item(n)->isVisible()) return false;
    return true;
}

// Writes one setting row with each of the five values passed through ScrambleIdentity, then
// releases the local connection. settingRows applies ScrambleIdentity again and gets plain text
// back, so these tests rely on a double application giving back the input.
void enrol(const QString& plainPan) {
    dataconnection::OpenLocalConnection();
    using calculation::ScrambleIdentity;
    dataconnection::localConnection().execute(
        "INSERT INTO setting (brand_name, panid, idprefix, id, outlet_name) VALUES (?, ?, ?, ?, ?)",
        {ScrambleIdentity("Kestrel"), ScrambleIdentity(plainPan), ScrambleIdentity("KT"), ScrambleIdentity("A1001"),
         ScrambleIdentity("Outlet")});
    dataconnection::releaseLocalConnection();
}

// Returns each setting row as five unscrambled strings, in the SELECT's column order. An empty
// table gives an empty list, which the refusal tests read as not enrolled.
QList<QStringList> settingRows() {
    dataconnection::OpenLocalConnection();
    const data::Recordset rs = dataconnection::localConnection().query(
        "SELECT brand_name, panid, idprefix, id, outlet_name FROM setting");
    QList<QStringList> out;
    for (int r = 0; r < rs.size(); ++r) {
        QStringList row;
        // A null column is read as empty text before unscrambling.
        for (int c = 0; c < 5; ++c) row << calculation::ScrambleIdentity(rs.value(r, c).textOrEmpty());
        out << row;
    }
    dataconnection::releaseLocalConnection();
    return out;
}

} // namespace

// One LoginTest runs all cases. Its fixture is created in init and destroyed in cleanup, so no
// fake server table, policy or recorded message carries over between tests.
class LoginTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::LoginFixture> fx;

    // msgs gives the fixture's message recorder. shownTexts gives the texts in the order they were
    // shown.
    testing::RecordingMessages& msgs() { return *fx->msgs; }
    QStringList shownTexts() { return msgs().texts(); }

    // An enrolled terminal on the login fields, the window shown.
    startup::Login& atLoginFields(const QString& pan = "ABCDE1234F") {
        // The default PAN matches Client's panid, so the later login query, which selects WHERE
        // panid = ?, finds the served row.
        enrol(pan);
        fx->server.dbcon = testing::dbconRow();
        // Version "1.9" is taken as the program's own. The version tests show that "2.0", "1.8"
        // and "1.9a" all offer the update instead of the login fields.
        fx->server.tables["ver"] = testing::versionRow("1.9");
        auto& w = startup::login();
        w.showWindow();
        w.play_Click();
        return w;
    }
    // Serves the three tables a login reads. news has two padded rows, and the full-login test
    // expects only "Gold news", the first row trimmed.
    void serveClient(const Client& c, const char* s5 = "y", const char* s10 = "y") {
        fx->server.tables["client_info"] = clientRow(c);
        fx->server.tables["sale_allow_id"] = saleAllow(s5, s10);
        fx->server.tables["newsnotes"] = data::Recordset({"news"}, {{text("  Gold news  ")}, {text("second")}});
    }

private slots:
    void initTestCase() { testing::prepareWindowTests(); }
    // state::login is cleared so a clientid set by one login cannot satisfy the next test.
    // loginRefusals checks that it stays empty when the refusal comes early.
    void init() {
        fx = std::make_unique<testing::LoginFixture>();
        state::login() = {};
    }
    void cleanup() { fx.reset(); }

    // ---- loading, exit and unloading -------------------------------------

    void aSystemDriveOtherThanCEndsTheProgramUnlocked() {
        // A system drive other than C: ends at once. A check count of 0 shows this comes before
        // the single-instance check, and no lock calls are made.
        fx->env.settings().set("system/drive", "D:");
        // Keeps a handle on the fixture's shell lock so its call list can still be read after the
        // windows close.
        auto lock = fx->kiosk.shellLock;
        startup::login();
        QCOMPARE(shownTexts(), QStringList{"Please Install operating System On C Drive"});
        QCOMPARE(msgs().shown[0].icon, MsgIcon::Information);
        QCOMPARE(msgs().shown[0].title, QString("Kestrel"));
        QCOMPARE(fx->ended, QList<int>{0});
        QCOMPARE(fx->kiosk.instance->checks, 0);
        testing::closeAllWindows();
        // The program ended: no unloading gives back a lock it never took.
        QVERIFY(lock->calls.isEmpty());
    }

    // The second copy locks the shell, shows a critical message and ends with 0. Closing the
    // windows afterwards adds no release calls, and the local connection is left closed.
    void aSecondCopyTakesTheLockAndEndsWithoutReleasingIt() {
        fx->kiosk.instance->running = true;
        auto lock = fx->kiosk.shellLock;
        startup::login();
        QCOMPARE(shownTexts(), QStringList{"Application Already Running!!!"});
        QCOMPARE(msgs().shown[0].icon, MsgIcon::Critical);
        QCOMPARE(fx->ended, QList<int>{0});
        QCOMPARE(lock->calls, kLockCalls);
        testing::closeAllWindows();
        QCOMPARE(lock->calls, kLockCalls);
        QCOMPARE(dataconnection::localConnection().State(), 0);
    }

    // Loading locks the shell and opens the local connection with no message. The server
    // connection is opened here so that exit must close both.
    void loadLocksExitReleasesAndUnloadDoesNotRepeatIt() {
        auto lock = fx->kiosk.shellLock;
        auto& w = startup::login();
        QCOMPARE(lock->calls, kLockCalls);
        QCOMPARE(dataconnection::localConnection().State(), 1);
        QVERIFY(msgs().shown.isEmpty());
        dataconnection::setServerConnectionString({"sqloledb", "10.1.2.3", "1433", "kterm", "pw", "kestrel", "5"});
        dataconnection::OpenServerConnection();
        // Cleared so that only the calls made by the exit click are compared with the release
        // list.
        lock->calls.clear();
        QTest::mouseClick(w.item("lblexit"), Qt::LeftButton);
        // Exit gives back the lock once, releases the single instance once, ends with 0 and closes
        // both connections. The later closeAllWindows adds nothing.
        QCOMPARE(lock->calls, kReleaseCalls);
        QCOMPARE(fx->ended, QList<int>{0});
        QCOMPARE(fx->kiosk.instance->releases, 1);
        QCOMPARE(dataconnection::localConnection().State(), 0);
        QCOMPARE(dataconnection::serverConnection().State(), 0);
        testing::closeAllWindows();
        QCOMPARE(lock->calls, kReleaseCalls);
    }

    // Closing the window without the exit label still gives back the lock but does not end the
    // program.
    void unloadingReleasesTheLock() {
        auto lock = fx->kiosk.shellLock;
        startup::login();
        lock->calls.clear();
        testing::closeAllWindows();
        QCOMPARE(lock->calls, kReleaseCalls);
        QVERIFY(fx->ended.isEmpty());
    }

    // F7 has no effect. F6 makes exactly one power-off request and closes the server and local
    // connections, without ending the program.
    void f7DoesNothingAndPowerOffClosesTheConnectionsFirst() {
        auto& w = startup::login();
        w.showWindow();
        dataconnection::setServerConnectionString({"sqloledb", "10.1.2.3", "1433", "kterm", "pw", "kestrel", "5"});
        dataconnection::OpenServerConnection();
        QTest::keyClick(&w, Qt::Key_F7);
        QVERIFY(fx->ended.isEmpty());
        QCOMPARE(fx->kiosk.power->requests, 0);
        QTest::keyClick(&w, Qt::Key_F6);
        QCOMPARE(fx->kiosk.power->requests, 1);
        QCOMPARE(dataconnection::serverConnection().State(), 0);
        QCOMPARE(dataconnection::localConnection().State(), 0);
        QVERIFY(fx->ended.isEmpty());
    }

    // ---- connecting ---------------------------------------------------------

    void connectingWithoutInternetChangesNothing() {
        // With the network reported down, F2 stops before any server access: the fake server log
        // stays empty and no part of the form appears.
        fx->net->set(false);
        auto& w = startup::login();
        w.showWindow();
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(shownTexts(), QStringList{"Please Check Internet Connection!!!"});
        QVERIFY(fx->server.log.isEmpty());
        QVERIFY(hidden(w, kEnrolment + kLoginFields + QStringList{"lblwait"}));
    }

    // Without a db_con row, Enter shows two messages in order, the last one critical. It logs one
    // db_con call, leaves server_host empty and closes the directory connection again.
    void connectingWithoutADbConRowIsAConnectionError() {
        auto& w = startup::login();
        w.showWindow();
        w.play_Click();
        QCOMPARE(shownTexts(),
                 QStringList({"Unable to Connect With Server DB,Check Network", "Connection Error"}));
        QCOMPARE(msgs().shown.last().icon, MsgIcon::Critical);
        QVERIFY(w.server_host().isEmpty());
        QVERIFY(hidden(w, kEnrolment + kLoginFields + QStringList{"lblwait"}));
        QCOMPARE(fx->server.entries("call"), QStringList{"call db_con(@db_name=kestrel 20)"});
        QCOMPARE(dataconnection::directoryConnection().State(), 0);
    }

    // After a good connect the host is 10.1.2.3. Removing the db_con row and releasing the
    // connection makes the next Enter fail, but it keeps the old host in both server_host and the
    // connection string while the provider is left empty.
    void aDbConRowLaterMissingKeepsTheEarlierHost() {
        auto& w = atLoginFields();
        QCOMPARE(w.server_host(), QString("10.1.2.3"));
        fx->server.dbcon = {};
        dataconnection::releaseServerConnection();
        msgs().clear();
        w.play_Click();
        QCOMPARE(w.server_host(), QString("10.1.2.3"));
        QCOMPARE(dataconnection::serverConnectionString().host, QString("10.1.2.3"));
        QVERIFY(dataconnection::serverConnectionString().provider.isEmpty());
        QCOMPARE(shownTexts().last(), QString("Connection Error"));
    }

    // With no setting row the enrolment fields appear even though version 2.0 differs. No update
    // is offered and no version query reaches the server. The server connection stays open and the
    // directory connection is closed.
    void withoutASettingRowTheEnrolmentFieldsShowWhateverTheVersion() {
        fx->server.dbcon = testing::dbconRow();
        fx->server.tables["ver"] = testing::versionRow("2.0");
        auto& w = startup::login();
        w.showWindow();
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY(msgs().shown.isEmpty());
        QVERIFY(shown(w, kEnrolment));
        QVERIFY(hidden(w, kLoginFields + QStringList{"lblwait"}));
        QVERIFY(!w.updateOffered());
        QCOMPARE(dataconnection::directoryConnection().State(), 0);
        QCOMPARE(dataconnection::serverConnection().State(), 1);
        QCOMPARE(platform::clock().now().time().hour(), 10);
        QCOMPARE(fx->server.entries("query SELECT vers"), QStringList());
    }

    // Arriving through atLoginFields shows the login fields with LOGINID holding the plain,
    // read-only PAN, PASS echoing as a password, and the update image disabled.
    void theSameVersionShowsTheLoginFieldsWithThePlainPan() {
        auto& w = atLoginFields();
        QVERIFY(msgs().shown.isEmpty());
        QVERIFY(shown(w, kLoginFields));
        QVERIFY(hidden(w, QStringList{"Label3", "txtpan", "lblwait"}));
        QCOMPARE(w.LOGINID()->text(), QString("ABCDE1234F"));
        QVERIFY(w.LOGINID()->isReadOnly());
        QCOMPARE(w.PASS()->echoMode(), QLineEdit::Password);
        QVERIFY(!w.item("updatev")->isEnabled());
        // Every Enter connects afresh through the directory; the open
        // operational connection stays in use.
        w.play_Click();
        QCOMPARE(fx->server.entries("call db_con").size(), 2);
        // Three opens after two Enters, with db_con called twice.
        QCOMPARE(fx->server.opens, 3);
    }

    // Lower and differently cased versions are offered too, so any mismatch with "1.9" counts, not
    // only a higher one.
    void anotherVersionOffersTheUpdateAndHidesTheLoginFields_data() {
        QTest::addColumn<QString>("serverVersion");
        QTest::newRow("higher") << "2.0";
        QTest::newRow("lower") << "1.8";
        QTest::newRow("case differs") << "1.9a";
    }
    void anotherVersionOffersTheUpdateAndHidesTheLoginFields() {
        QFETCH(QString, serverVersion);
        auto& w = atLoginFields();
        QVERIFY(shown(w, kLoginFields));
        // umethod is served as " setup " and update_method returns "setup", so the method is
        // trimmed.
        fx->server.tables["ver"] = testing::versionRow(serverVersion.toUtf8().constData(), " setup ");
        w.play_Click();
        QCOMPARE(shownTexts(), QStringList{"Please Update Your Software Version!!!"});
        QVERIFY(w.updateOffered());
        QCOMPARE(w.update_method(), QString("setup"));
        QVERIFY(w.item("updatev")->isEnabled());
        QVERIFY(w.item("lblupdate")->isEnabled());
        QVERIFY(hidden(w, kLoginFields + QStringList{"lblwait"}));
        // The login refuses while the update is offered.
        serveClient(Client{});
        msgs().clear();
        w.btnlogin_Click();
        QCOMPARE(shownTexts(), QStringList{"Please Update Your Software Version!!!"});
        // No client_info query reached the server, so the refusal comes before any client lookup.
        QVERIFY(fx->server.entries("query SELECT amount").isEmpty());
    }

    // F4 acts only while an update is offered and not running; the version is switched to "2.0"
    // halfway to offer one.
    void f4StartsTheUpdateOnlyWhileOfferedAndNotRunning() {
        auto& w = atLoginFields();
        // Same version: F4 does nothing.
        w.Form_KeyDown(Qt::Key_F4);
        QVERIFY(!w.softwareUpdate().running());
        QVERIFY(w.item("play")->isEnabled());
        fx->server.tables["ver"] = testing::versionRow("2.0", "auto");
        w.play_Click();
        QVERIFY(w.updateOffered());
        // Offered: F4 starts it (no key is set, so it ends at once with our message).
        msgs().clear();
        w.Form_KeyDown(Qt::Key_F4);
        // QTRY_VERIFY polls, since the started update ends on its own rather than inside the key
        // handler.
        QTRY_VERIFY(!w.softwareUpdate().running());
        QCOMPARE(msgs().shown.size(), 1);
        // After the update ends, the update, play and shutdown images are disabled while lblplay
        // stays enabled, and the progress items are hidden.
        for (const char* name : {"updatev", "play", "shutdown"}) QVERIFY(!w.item(QString::fromLatin1(name))->isEnabled());
        QVERIFY(w.item("lblplay")->isEnabled());
        QVERIFY(hidden(w, {"ProgressBar1", "lblr", "lblp"}));
        // After a failed update the images stay disabled: F4 does nothing until Enter-F2 offers it again.
        msgs().clear();
        w.Form_KeyDown(Qt::Key_F4);
        QVERIFY(msgs().shown.isEmpty());
    }

    // A ver table with its columns but no row is reported as a connection error, and the login
    // fields stay hidden.
    void aVersionTableWithoutARowIsAConnectionError() {
        enrol("ABCDE1234F");
        fx->server.dbcon = testing::dbconRow();
        fx->server.tables["ver"] = data::Recordset({"vers", "umethod"}, {});
        auto& w = startup::login();
        w.play_Click();
        QCOMPARE(shownTexts(), QStringList{"Connection Error"});
        QVERIFY(hidden(w, kLoginFields + QStringList{"lblwait"}));
    }

    // ---- enrolment -----------------------------------------------------------

    void enrolmentChecks_data() {
        // Each row blanks at most one field. A blank-field row puts focus in that field's box; the
        // other rows name no focus.
        QTest::addColumn<QStringList>("typed"); // pan, outlet, id, password
        QTest::addColumn<QString>("serverPan");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString ok = "Thank You,For Information!!!";
        // A PAN of two spaces counts as blank, so the PAN is trimmed before the blank check.
        QTest::newRow("blank pan") << QStringList{"  ", "Shop", "A1001", "AB12CD34EF"} << "ABCDE1234F"
                                   << "Pan No. Can Not be Null!!!" << "txtpan";
        QTest::newRow("blank outlet") << QStringList{"ABCDE1234F", "", "A1001", "AB12CD34EF"} << "ABCDE1234F"
                                      << "Outlet Name Can Not be Null!!!" << "outlet";
        QTest::newRow("blank id") << QStringList{"ABCDE1234F", "Shop", "", "AB12CD34EF"} << "ABCDE1234F"
                                  << "ID Can Not be Null!!!" << "tid";
        QTest::newRow("blank password") << QStringList{"ABCDE1234F", "Shop", "A1001", ""} << "ABCDE1234F"
                                        << "Password Can Not be Null!!!" << "tpass";
        // Id B2 is answered with an empty client_info table, as enrolmentChecks serves a client
        // row only for A1001.
        QTest::newRow("unknown id") << QStringList{"ABCDE1234F", "Shop", "B2", "AB12CD34EF"} << "ABCDE1234F"
                                    << "Not A valid ID On The Server!!!" << "";
        QTest::newRow("pan differs") << QStringList{"ABCDE1234G", "Shop", "A1001", "AB12CD34EF"} << "ABCDE1234F"
                                     << "Pan No. is Invalid!!!, Contact Kestrel Office!!!" << "";
        // The box upper-cases the typed PAN while the server holds lowercase, and the two are
        // refused as different, so the comparison is case-sensitive.
        QTest::newRow("server pan in small letters")
            << QStringList{"abcde1234f", "Shop", "A1001", "AB12CD34EF"} << "abcde1234f"
            << "Pan No. is Invalid!!!, Contact Kestrel Office!!!" << "";
        QTest::newRow("server pan missing") << QStringList{"ABCDE1234F", "Shop", "A1001", "AB12CD34EF"} << QString()
                                            << "Pan No. is Invalid!!!, Contact Kestrel Office!!!" << "";
        // Only the case of the first two letters differs, yet the password is refused. The next
        // row shows that PASS1 is accepted as well as PASS.
        QTest::newRow("password case differs") << QStringList{"ABCDE1234F", "Shop", "A1001", "ab12CD34EF"}
                                               << "ABCDE1234F" << "Invalid Password!!!, Contact Kestrel Office!!!"
                                               << "";
        QTest::newRow("second password") << QStringList{"ABCDE1234F", "Shop", "A1001", "ZZ99YY88XX"}
                                         << "ABCDE1234F" << ok << "";
        // A typed PAN with blanks on both sides matches a server PAN with a leading blank, so both
        // sides are trimmed before comparing.
        QTest::newRow("blanks around the pan pass") << QStringList{"  ABCDE1234F ", "Shop", "A1001", "AB12CD34EF"}
                                                    << " ABCDE1234F" << ok << "";
    }
    void enrolmentChecks() {
        QFETCH(QStringList, typed);
        QFETCH(QString, serverPan);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        fx->server.dbcon = testing::dbconRow();
        auto& w = startup::login();
        w.showWindow();
        w.play_Click();
        QVERIFY(shown(w, kEnrolment));
        // pan must outlive c, because c.panid points into its bytes until clientRow copies them
        // into the recordset.
        const QByteArray pan = serverPan.toUtf8();
        Client c;
        // A null serverPan becomes a nullptr panid, the row's missing-PAN case.
        c.panid = serverPan.isNull() ? nullptr : pan.constData();
        fx->server.tables["client_info"] = typed[2] == "A1001" ? clientRow(c) : data::Recordset({"panid"}, {});
        // The PAN box turns what is typed into capitals.
        QTest::keyClicks(w.txtpan(), typed[0]);
        QCOMPARE(w.txtpan()->text(), typed[0].toUpper());
        w.outlet()->setText(typed[1]);
        w.tid()->setText(typed[2]);
        w.tpass()->setText(typed[3]);
        QTest::mouseClick(w.ok(), Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList{message});
        QCOMPARE(msgs().shown[0].icon, MsgIcon::Information);
        // Focus is checked only for rows that name a box.
        if (!focus.isEmpty()) QCOMPARE(QApplication::focusWidget(), w.item(focus));
        // On any refusal the boxes keep what was typed, and nothing is stored locally or written
        // to the policies.
        if (message != "Thank You,For Information!!!") {
            QVERIFY(shown(w, kEnrolment));
            QCOMPARE(w.txtpan()->text(), typed[0].toUpper());
            QCOMPARE(w.tpass()->text(), typed[3]);
            QVERIFY(settingRows().isEmpty());
            QVERIFY(fx->kiosk.policies->writes.isEmpty());
            return;
        }
        // An accepted enrolment makes one client_info lookup by clientid with the typed id A1001.
        QCOMPARE(fx->server.entries("query SELECT panid, PASS, PASS1, idprefix"),
                 QStringList{"query SELECT panid, PASS, PASS1, idprefix FROM client_info WHERE clientid = ? [A1001]"});
        // The PAN is stored trimmed, so that it can log in.
        QCOMPARE(settingRows(), (QList<QStringList>{{"Kestrel", "ABCDE1234F", "KT", "A1001", "Shop"}}));
        // Acceptance registers autostart, writes the expected policies, creates the backup file,
        // hides and empties the form, and closes the local connection.
        QVERIFY(fx->kiosk.autostart->registered);
        QCOMPARE(fx->kiosk.policies->writes, platform::enrolmentPolicyWrites());
        QVERIFY(QFile::exists(dataconnection::backupPath()));
        QVERIFY(hidden(w, kEnrolment + kLoginFields));
        for (QLineEdit* b : {w.txtpan(), w.outlet(), w.tid(), w.tpass()}) QVERIFY(b->text().isEmpty());
        QCOMPARE(dataconnection::localConnection().State(), 0);
        // The next Enter finds the identity and shows the login fields.
        fx->server.tables["ver"] = testing::versionRow("1.9");
        msgs().clear();
        w.play_Click();
        QVERIFY(msgs().shown.isEmpty());
        QVERIFY(shown(w, kLoginFields));
        QCOMPARE(w.LOGINID()->text(), QString("ABCDE1234F"));
    }

    // A refused NoDrives policy write gives one message other than the thanks. No setting row or
    // backup is left behind, and the enrolment form keeps the typed id.
    void aRefusedPolicyWriteLeavesTheTerminalNotEnrolled() {
        fx->server.dbcon = testing::dbconRow();
        fx->server.tables["client_info"] = clientRow(Client{});
        fx->kiosk.policies->refuse = {platform::Policy::NoDrives};
        auto& w = startup::login();
        w.showWindow();
        w.play_Click();
        w.txtpan()->setText("ABCDE1234F");
        w.outlet()->setText("Shop");
        w.tid()->setText("A1001");
        w.tpass()->setText("AB12CD34EF");
        w.ok_Click();
        QCOMPARE(msgs().shown.size(), 1);
        QVERIFY(msgs().shown[0].text != "Thank You,For Information!!!");
        QVERIFY(settingRows().isEmpty());
        QVERIFY(!QFile::exists(dataconnection::backupPath()));
        QVERIFY(shown(w, kEnrolment));
        QCOMPARE(w.tid()->text(), QString("A1001"));
    }

    // An earlier row with another PAN is present. After the new enrolment exactly one row remains,
    // holding the new values.
    void anEnrolmentOverAnEarlierRowLeavesOneIdentity() {
        enrol("OLDPAN0000");
        fx->server.dbcon = testing::dbconRow();
        fx->server.tables["client_info"] = clientRow(Client{});
        fx->server.tables["ver"] = testing::versionRow("1.9");
        auto& w = startup::login();
        w.play_Click();
        msgs().clear();
        w.txtpan()->setText("ABCDE1234F");
        w.outlet()->setText("Shop");
        w.tid()->setText("A1001");
        w.tpass()->setText("AB12CD34EF");
        w.ok_Click();
        QCOMPARE(shownTexts(), QStringList{"Thank You,For Information!!!"});
        QCOMPARE(settingRows(), (QList<QStringList>{{"Kestrel", "ABCDE1234F", "KT", "A1001", "Shop"}}));
    }

    void enrolmentKeyRules() {
        fx->server.dbcon = testing::dbconRow();
        auto& w = startup::login();
        w.showWindow();
        w.play_Click();
        // The PAN box upper-cases letters and keeps the blank and the hyphen: "ab c-1" becomes "AB
        // C-1".
        QTest::keyClicks(w.txtpan(), "ab c-1");
        QCOMPARE(w.txtpan()->text(), QString("AB C-1"));
        QTest::keyClicks(w.outlet(), "My Shop-1!");
        // The outlet box drops blanks and punctuation: "My Shop-1!" keeps only "MyShop1".
        QCOMPARE(w.outlet()->text(), QString("MyShop1"));
        // A right click locks the box against pasting; another click unlocks it.
        QTest::mousePress(w.tid(), Qt::RightButton);
        QTest::mouseRelease(w.tid(), Qt::RightButton);
        QTest::keyClicks(w.tid(), "A1");
        // While locked, typed keys are refused as well as pastes.
        QVERIFY(w.tid()->text().isEmpty());
        QTest::mouseClick(w.tid(), Qt::LeftButton);
        QTest::keyClicks(w.tid(), "A1");
        QCOMPARE(w.tid()->text(), QString("A1"));
    }

    // ---- the agent login -----------------------------------------------------

    void loginRefusals_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("passEmptied");
        // passEmptied is true only for the three code refusals; every other refusal leaves the
        // typed code in PASS.
        QTest::newRow("no internet") << "offline" << "Pls Connect To Internet" << false;
        QTest::newRow("open lock mode") << "norun0" << "Kestrel Can't Run In Open Lock Mode!!!" << false;
        QTest::newRow("no client row") << "noclient" << "Client Not Found On Server!!!" << false;
        // An amount of 5000.01 over the 5000 limit is refused. The full login shows that exactly
        // 5000 passes.
        QTest::newRow("credit limit") << "credit" << "Credit Limit Exceed,Contact Kestrel Office!!!" << false;
        // "active" in lowercase is refused, so the status comparison is case-sensitive. A missing
        // status gives the same message.
        QTest::newRow("blocked") << "blocked" << "Terminal Blocked,Contact Kestrel Office!!!" << false;
        QTest::newRow("no status") << "nostatus" << "Terminal Blocked,Contact Kestrel Office!!!" << false;
        QTest::newRow("wrong code") << "wrongcode" << "Invalid Password!!!" << true;
        QTest::newRow("code case differs") << "casecode" << "Invalid Password!!!" << true;
        // An empty typed code is refused even when PASS1 is empty too.
        QTest::newRow("empty code, empty second code") << "emptycode" << "Invalid Password!!!" << true;
        // 09:50:30 and 22:00:00 on the server clock are refused. The full login shows 21:59:59
        // accepted.
        QTest::newRow("09:50:30") << "early" << "Market Not Open Please Wait!!!,Login After 9:50 AM" << false;
        QTest::newRow("22:00:00") << "late" << "Market Not Open Please Wait!!!,Login After 9:50 AM" << false;
        // The sale_allow_id table has a column but no row.
        QTest::newRow("no sale platform") << "noallow" << "No Default Sale platform Found!!!" << false;
        // Both sale columns "n" is refused. Other rows serve "n" and "N" and pass, so a capital N
        // does not count as off.
        QTest::newRow("no board") << "nboards" << "No Sale Screen Enabled!!!" << false;
    }
    void loginRefusals() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(bool, passEmptied);
        // ScopedFakeClock puts the program clock under the test's control for this case.
        testing::ScopedFakeClock clock;
        auto& w = atLoginFields();
        Client c;
        QString code = "AB12CD34EF";
        if (change == "credit") c.amount = "5000.01";
        if (change == "blocked") c.status = "active";
        if (change == "nostatus") c.status = nullptr;
        if (change == "wrongcode") code = "AB12CD34EX";
        if (change == "casecode") code = "ab12cd34ef";
        if (change == "emptycode") {
            code = "";
            c.pass1 = "";
        }
        if (change == "early") fx->server.serverTime.setTime(QTime(9, 50, 30));
        if (change == "late") fx->server.serverTime.setTime(QTime(22, 0, 0));
        serveClient(c, "n", change == "nboards" ? "n" : "N");
        if (change == "noclient") fx->server.tables["client_info"] = data::Recordset({"panid"}, {});
        if (change == "noallow") fx->server.tables["sale_allow_id"] = data::Recordset({"sale_5gm"}, {});
        if (change == "offline") fx->net->set(false);
        if (change == "norun0") fx->kiosk.policies->values[platform::Policy::NoRun] = 0;
        w.PASS()->setText(code);
        msgs().clear();
        QTest::mouseClick(w.btnlogin(), Qt::LeftButton);
        QCOMPARE(shownTexts(), QStringList{message});
        QCOMPARE(msgs().shown[0].icon, change == "norun0" ? MsgIcon::Critical : MsgIcon::Information);
        QCOMPARE(msgs().shown[0].title, QString("Kestrel"));
        QCOMPARE(w.PASS()->text(), passEmptied ? QString() : code);
        QVERIFY(w.isVisible());
        QVERIFY(!ui::windows().exists("main"));
        QVERIFY(fx->server.entries("call TER_ON_OFF_ID").isEmpty());
        // Only the sale-screen refusals come after the code check. By then clientid is set and one
        // last_login UPDATE has run; every earlier refusal leaves both untouched.
        const bool pastTheCodes = change == "noallow" || change == "nboards";
        QCOMPARE(state::login().clientid, pastTheCodes ? QString("A1001") : QString());
        QCOMPARE(fx->server.entries("execute UPDATE client_info").size(), pastTheCodes ? 1 : 0);
    }

    void aFullLoginFillsTheValuesAndOpensTheSaleScreen() {
        testing::ScopedFakeClock clock;
        auto& w = atLoginFields();
        // 21:59:59 is served. The UPDATE log shows it written as "2026/12/15 09:59:59 PM", in
        // 12-hour form.
        fx->server.serverTime = QDateTime(QDate(2026, 12, 15), QTime(21, 59, 59));
        Client c;
        c.amount = "5000"; // equal to the limit is allowed
        serveClient(c, "n", "N");
        // The second password, PASS1, is enough to log in.
        w.PASS()->setText("ZZ99YY88XX");
        w.btnlogin_Click();
        QVERIFY(msgs().shown.isEmpty());
        const auto& v = state::login();
        QCOMPARE(v.clientid, QString("A1001"));
        QCOMPARE(v.panid, QString("ABCDE1234F"));
        QCOMPARE(v.stockistid, QString("S77"));
        QCOMPARE(v.stockist, QString("North Stockist"));
        QCOMPARE(v.amount, 5000.0);
        // claim_limit "250.456" is read as 250.46, rounded to two places.
        QCOMPARE(v.claim_limit, 250.46);
        QCOMPARE(v.bopt, QString("y"));
        QCOMPARE(v.sale_5gm, QString("n"));
        QCOMPARE(v.sale_10gm, QString("N"));
        QCOMPARE(v.news, QString("Gold news"));
        QCOMPARE(fx->server.entries("query SELECT amount"),
                 QStringList{"query SELECT amount, climit, status, PASS, PASS1, panid, stockistid, stockist, "
                             "claim_limit, bopt, clientid FROM client_info WHERE panid = ? [ABCDE1234F]"});
        QCOMPARE(fx->server.entries("execute"),
                 QStringList{"execute UPDATE client_info SET last_login = ? WHERE panid = ? "
                             "[2026/12/15 09:59:59 PM, ABCDE1234F]"});
        QCOMPARE(fx->server.entries("call TER_ON_OFF_ID"),
                 QStringList{"call TER_ON_OFF_ID(@loginid=ABCDE1234F 20; @type=Retailor 10; @spid out 10; "
                             "@hostid out 10)"});
        QCOMPARE(fx->server.entries("call TERGET_RESULT").size(), 1);
        QCOMPARE(fx->server.entries("call TER_BARCODE_LOAD").size(), 1);
        dataconnection::OpenLocalConnection();
        // The local mainbal balance is set to the served amount, "5000".
        QCOMPARE(dataconnection::localConnection().query("SELECT balance FROM mainbal").value(0, 0).textOrEmpty(),
                 QString("5000"));
        // After the login PASS is emptied, the login window is hidden, the main sale window is
        // shown and the directory connection is closed.
        QVERIFY(w.PASS()->text().isEmpty());
        QVERIFY(!w.isVisible());
        QVERIFY(ui::windows().existing("main") && ui::windows().existing("main")->isVisible());
        QCOMPARE(dataconnection::directoryConnection().State(), 0);
    }

    void failurePaths_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("restored");
        // restored means the local file comes back from the backup, so mainbal reads "0" as
        // copied, not the 777 written after the copy.
        QTest::newRow("missing amount: a program fault") << "amount" << "94Again Click On Login...." << true;
        // When TER_ON_OFF_ID fails, the balance holds the served amount "100" and no restore
        // follows. The norun case leaves 777 untouched.
        QTest::newRow("server refuses the call") << "TER_ON_OFF_ID"
                                                 << "The server failed the statement-2147217900" << false;
        QTest::newRow("no Run policy at all") << "norun"
                                              << QString() << false;
    }
    void failurePaths() {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(bool, restored);
        testing::ScopedFakeClock clock;
        auto& w = atLoginFields();
        // The backup holds the enrolled file; the live file then changes.
        dataconnection::releaseLocalConnection();
        QVERIFY(QFile::copy(fx->env.system32() + "/fdev.dat", dataconnection::backupPath()));
        dataconnection::OpenLocalConnection();
        dataconnection::localConnection().execute("UPDATE mainbal SET balance = ?", {"777"});
        Client c;
        if (fault == "amount") c.amount = nullptr;
        serveClient(c);
        if (fault == "TER_ON_OFF_ID") fx->server.failOn = fault;
        if (fault == "norun") fx->kiosk.policies->values.remove(platform::Policy::NoRun);
        w.PASS()->setText("AB12CD34EF");
        msgs().clear();
        w.btnlogin_Click();
        QCOMPARE(msgs().shown.size(), 1);
        if (!message.isEmpty()) QCOMPARE(shownTexts(), QStringList{message});
        // A restoring failure shows an Information message; the other two show a Critical one.
        QCOMPARE(msgs().shown[0].icon, restored ? MsgIcon::Information : MsgIcon::Critical);
        // A database or platform failure shows its description followed by its number.
        if (fault == "norun") QVERIFY(msgs().shown[0].text.contains(QRegularExpression("[^ ]-\\d+$")));
        dataconnection::OpenLocalConnection();
        const QString balance =
            dataconnection::localConnection().query("SELECT balance FROM mainbal").value(0, 0).textOrEmpty();
        QCOMPARE(balance, restored ? QString("0") : (fault == "TER_ON_OFF_ID" ? QString("100") : QString("777")));
        QVERIFY(w.isVisible());
        QVERIFY(!ui::windows().exists("main"));
    }

    // No backup is made here, so the restore after the missing amount fails. Its "File not found"
    // message follows the 94 message as a second one.
    void aFailedRestoreIsReportedAfterTheNumber() {
        testing::ScopedFakeClock clock;
        auto& w = atLoginFields();
        Client c;
        c.amount = nullptr;
        serveClient(c);
        w.PASS()->setText("AB12CD34EF");
        msgs().clear();
        w.btnlogin_Click();
        QCOMPARE(msgs().shown.size(), 2);
        QCOMPARE(shownTexts()[0], QString("94Again Click On Login...."));
        QVERIFY(shownTexts()[1].startsWith("File not found"));
        QVERIFY(w.isVisible());
    }

    // ---- the login card ------------------------------------------------------

    void theLoginCardScan_data() {
        // The ten-character code is keyed at stepMs intervals from startMs into second 10:30:05.
        QTest::addColumn<int>("startMs"); // within the clock second
        QTest::addColumn<int>("stepMs");  // between keys
        QTest::addColumn<bool>("accepted");
        QTest::newRow("reader within one second") << 0 << 20 << true;
        // 799 plus nine steps of 20 ms ends at 979 ms, still within the same second.
        QTest::newRow("reader ending at .999") << 799 << 20 << true;
        // 900 plus 180 ms ends at 1080 ms, in the next second, so the scan is refused.
        QTest::newRow("reader crossing a second") << 900 << 20 << false;
        // Steps of 250 ms spread the ten keys over 2250 ms.
        QTest::newRow("typed by hand") << 0 << 250 << false;
    }
    void theLoginCardScan() {
        QFETCH(int, startMs);
        QFETCH(int, stepMs);
        QFETCH(bool, accepted);
        testing::ScopedFakeClock clock;
        auto& w = atLoginFields();
        serveClient(Client{});
        msgs().clear();
        clock.source().set(QDateTime(QDate(2026, 12, 15), QTime(10, 30, 5)).addMSecs(startMs));
        // The server's clock was taken at the connect; keys are timed on the program clock.
        const QString card = "AB12CD34EF";
        for (QChar ch : card) {
            // An accepted scan logs in by itself on the last key and hides the window, so the loop
            // stops there without a button click.
            if (w.isHidden()) break;
            QTest::keyClick(w.PASS(), ch.toLatin1());
            clock.source().advanceMs(stepMs);
        }
        if (accepted) {
            QVERIFY(msgs().shown.isEmpty());
            QCOMPARE(fx->server.entries("call TER_ON_OFF_ID").size(), 1);
            QVERIFY(!w.isVisible());
            QVERIFY(w.PASS()->text().isEmpty());
        } else {
            QVERIFY(!msgs().shown.isEmpty());
            QCOMPARE(shownTexts()[0], QString("Proper Scan your LoginCard!!!"));
            QCOMPARE(msgs().shown[0].icon, MsgIcon::Information);
            QVERIFY(w.PASS()->text().isEmpty());
            QVERIFY(fx->server.entries("call TER_ON_OFF_ID").isEmpty());
        }
    }

    void aGenuineScanAfterARefusedOneIsAccepted() {
        testing::ScopedFakeClock clock;
        auto& w = atLoginFields();
        serveClient(Client{});
        msgs().clear();
        // The first scan starts at .950 and ends at 1130 ms, across a second, so it is refused and
        // PASS is emptied.
        clock.source().set(QDateTime(QDate(2026, 12, 15), QTime(10, 30, 5)).addMSecs(950));
        for (QChar ch : QString("AB12CD34EF")) {
            QTest::keyClick(w.PASS(), ch.toLatin1());
            clock.source().advanceMs(20);
        }
        QCOMPARE(shownTexts(), QStringList{"Proper Scan your LoginCard!!!"});
        // Two seconds on, the clock reads 10:30:08.150. Ten keys at 10 ms end at .240 in that same
        // second, so the second scan is accepted with no new message.
        clock.source().advanceMs(2000);
        for (QChar ch : QString("AB12CD34EF")) {
            QTest::keyClick(w.PASS(), ch.toLatin1());
            clock.source().advanceMs(10);
        }
        QCOMPARE(shownTexts(), QStringList{"Proper Scan your LoginCard!!!"});
        QCOMPARE(fx->server.entries("call TER_ON_OFF_ID").size(), 1);
        QVERIFY(!w.isVisible());
    }
};

// QTEST_MAIN creates the application and runs LoginTest. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(LoginTest)
#include "test_login.moc"
