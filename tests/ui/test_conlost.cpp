/*
 * Tests the connection-lost screen against a fake server connection. Its opens succeed or throw
 * according to a shared flag, and it counts every open and close. Each test gets a fresh terminal
 * environment whose server factory is replaced by the fake and whose connection string is set, so
 * opening the server connection reaches the fake. The tests cover reconnecting with the network up
 * and down, exiting to the login while sale-screen windows close, an exit that waits for a busy
 * handler, and the screen's fixed size.
 */
#include "doubles.h"
#include "environment.h"
#include "support.h"
#include "data/dataconnection.h"
#include "platform/failure.h"
#include "ui/conlost.h"

#include <QLabel>
#include <QtTest>

namespace {

// A server connection that opens when the network is "up".
struct FakeNetwork {
    // These fields are shared by every fake connection the factory makes, so the counts run across
    // reconnects.
    bool up = true;
    int opened = 0;
    int closed = 0;
};

class FakeServerConnection : public data::ServerConnection {
public:
    explicit FakeServerConnection(FakeNetwork& n) : net_(n) {}
    int State() const override { return state_; }
    void Close() override {
        // State 1 means open and 0 closed; these are the values the tests compare from
        // serverConnection().State().
        state_ = 0;
        ++net_.closed;
    }
    void open(const QString&, int) override {
        // A down network throws before the state or the count changes, so a failed open leaves the
        // connection closed and opened unchanged.
        if (!net_.up) throw kestrel::Failure(kestrel::failure::ConnectFailed, "no route to host");
        state_ = 1;
        ++net_.opened;
    }
    data::CallResult call(const QString&, const std::vector<data::Param>&) override { return {}; }
    data::Recordset query(const QString&, const QVariantList&) override { return {}; }
    qint64 execute(const QString&, const QVariantList&) override { return 0; }

private:
    FakeNetwork& net_;
    int state_ = 0;
};

} // namespace

class ConLostTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::TerminalEnvironment> env;
    FakeNetwork net;

private slots:
    void initTestCase() { testing::prepareWindowTests(); }
    void init() {
        env = std::make_unique<testing::TerminalEnvironment>();
        // The factory captures this, so every fake refers to the member net, which is reset here
        // to up with zero counts.
        net = {};
        dataconnection::setServerConnectionFactory([this] { return std::make_unique<FakeServerConnection>(net); });
        dataconnection::resetAll();
        dataconnection::setServerConnectionString(
            {"sqloledb", "127.0.0.1", "3306", "kterm", "pw", "kestrel", "5"});
    }
    void cleanup() {
        testing::closeAllWindows();
        env.reset();
    }

    void reconnectOpensAFreshConnection_data() {
        QTest::addColumn<bool>("wasOpen");
        QTest::newRow("held connection open") << true;
        QTest::newRow("held connection closed") << false;
    }
    void reconnectOpensAFreshConnection() {
        QFETCH(bool, wasOpen);
        testing::ScopedMessages msgs;
        // With wasOpen, one open happens here, so the reconnect's close and reopen give closed 1
        // and opened 2; otherwise only the reconnect's open is counted.
        if (wasOpen) dataconnection::OpenServerConnection();
        auto& w = ui::conlost();
        w.showWindow();
        QVERIFY(w.Label4()->isHidden());
        QTest::mouseClick(w.control<QWidget>("lblrecon"), Qt::LeftButton);
        QVERIFY(msgs->shown.isEmpty());
        QCOMPARE(dataconnection::serverConnection().State(), 1);
        QCOMPARE(net.closed, wasOpen ? 1 : 0);
        QCOMPARE(net.opened, wasOpen ? 2 : 1);
        QVERIFY(!ui::windows().exists("conlost"));
    }

    void reconnectWithTheNetworkDownKeepsTheScreen() {
        testing::ScopedMessages msgs;
        dataconnection::OpenServerConnection();
        net.up = false;
        auto& w = ui::conlost();
        w.showWindow();
        // The open throws, so recon_Click takes its failure path: two messages are shown, and the
        // screen stays up with Label4 showing instead of closing.
        w.recon_Click();
        QCOMPARE(msgs->texts(),
                 QStringList({"Unable to Connect With Server DB,Check Network", "Check Internet Connection!!!"}));
        QCOMPARE(msgs->shown.last().icon, platform::MsgIcon::Information);
        QCOMPARE(msgs->shown.last().title, QString("Kestrel"));
        QVERIFY(ui::windows().exists("conlost"));
        QVERIFY(w.Label4()->isVisible());
        QCOMPARE(w.Label4()->text(), QString("Trying To Connect..."));
        // Once the network is back the same screen reconnects.
        net.up = true;
        msgs->clear();
        // This time the "recon" control is clicked, the reconnect control other than "lblrecon".
        QTest::mouseClick(w.control<QWidget>("recon"), Qt::LeftButton);
        QVERIFY(msgs->shown.isEmpty());
        QCOMPARE(dataconnection::serverConnection().State(), 1);
        QVERIFY(!ui::windows().exists("conlost"));
    }

    void exitLeavesTheSaleScreenForTheLogin() {
        testing::ScopedMessages msgs;
        auto& r = ui::windows();
        // Plain windows stand in for the sale screen and its companions, so the exit's effect on
        // each one can be checked.
        for (const char* n : {"main", "frmdigitm2", "frmdigitm5", "viewbill", "login"})
            testing::registerPlainWindow(n);
        // The login is built and then hidden, so the test can see the exit show it again.
        r.window("login")->hide();
        r.show("main");
        // frmdigitm2 and frmdigitm5 are only fetched through window(), not shown, and the exit
        // must still close them.
        r.window("frmdigitm2");
        r.window("frmdigitm5");
        r.show("viewbill");
        dataconnection::OpenServerConnection();
        auto& w = ui::conlost();
        w.showWindow();
        QTest::mouseClick(w.control<QWidget>("lbleg"), Qt::LeftButton);
        QVERIFY(!r.exists("main"));
        QVERIFY(!r.exists("frmdigitm2"));
        QVERIFY(!r.exists("frmdigitm5"));
        QVERIFY(!r.exists("conlost"));
        // Windows the sale screen's exit keeps stay.
        QVERIFY(r.exists("viewbill"));
        QVERIFY(r.existing("login")->isVisible());
        // The dead connection is released: the next login opens a fresh one.
        QCOMPARE(net.closed, 1);
        QCOMPARE(dataconnection::serverConnection().State(), 0);
        QVERIFY(msgs->shown.isEmpty());
    }

    void exitWaitsForAHandlerThatYields() {
        auto& r = ui::windows();
        for (const char* n : {"main", "login"}) testing::registerPlainWindow(n);
        r.window("login")->hide();
        r.show("main");
        auto& w = ui::conlost();
        w.showWindow();
        // A handler of the sale screen waits in a yield while "Exit" is clicked.
        r.enterBusy();
        w.eg_Click();
        QVERIFY(r.exists("main"));
        QVERIFY(r.exists("conlost"));
        r.leaveBusy();
        QTRY_VERIFY(!r.exists("main"));
        QVERIFY(!r.exists("conlost"));
        QVERIFY(r.existing("login")->isVisible());
    }

    void keepsItsDesignSizeOnEveryScreen() {
        testing::ScopedScreen s(QSize(1920, 1080));
        auto& w = ui::conlost();
        // The design size 586 x 206 is kept and centred; on 1920 x 1080 the left edge is (1920 -
        // 586) / 2 = 667 and the top is (1080 - 206) / 2 = 437.
        QCOMPARE(w.geometry(), QRect((1920 - 586) / 2, (1080 - 206) / 2, 586, 206));
        QCOMPARE(w.control<QLabel>("lblrecon")->text(), QString("Reconnect"));
        QCOMPARE(w.control<QLabel>("lbleg")->text(), QString("Exit"));
        QCOMPARE(w.control<QLabel>("lbleg")->font().pointSizeF(), 14.25);
    }
};

QTEST_MAIN(ConLostTest)
#include "test_conlost.moc"
