// The sale screen: its load, the boards it shows, the key map, the balance
// refresh and the exit, against a fake operational server and a real local file.
#include "../ui/support.h"
#include "sale_world.h"

#include "boards/board.h"
#include "logic/formats.h"
#include "sale/sale_screen.h"
#include "ui/registry.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using boards::Board;

// Each test builds a fresh fake clock, world and message double in init, and cleanup drops them in
// the reverse order; cancels and buys count calls of the sale hooks' cancel and buy.
class SaleScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ScopedFakeClock> clock;
    std::unique_ptr<testing::SaleWorld> world;
    std::unique_ptr<testing::ScopedMessages> msgs;
    testing::ScopedScreen screen;
    int cancels = 0, buys = 0;

    // Showing "main" runs the screen's load against the fake server; existingMain then gives that
    // screen.
    sale::Main& openMain() {
        ui::windows().show("main");
        return *sale::existingMain();
    }
    static Board* board(const boardlogic::BoardKind& k) { return boards::existingBoard(k); }
    // Keeps, in their given order, the names the registry still has as windows, so a check can
    // compare which of them are open.
    static QStringList openNames(const QStringList& names) {
        QStringList open;
        for (const QString& n : names)
            if (ui::windows().exists(n)) open << n;
        return open;
    }

private slots:
    void initTestCase() { testing::prepareWindowTests(); }
    void init() {
        // The clock is made first, at 10:02 on 15 December 2026, so the world, the load and the
        // draws all read this day and time.
        clock = std::make_unique<testing::ScopedFakeClock>(QDateTime(QDate(2026, 12, 15), QTime(10, 2, 0)));
        world = std::make_unique<testing::SaleWorld>();
        msgs = std::make_unique<testing::ScopedMessages>();
        cancels = buys = 0;
        // The hooks are emptied before the counters are hooked in, so nothing set by an earlier
        // test is called.
        sale::hooks() = {};
        sale::hooks().cancel = [this] { ++cancels; };
        sale::hooks().buy = [this] { ++buys; };
        sale::registerWindows();
        // These are registered as plain windows under these names so that the keys and the exit
        // can open and close them.
        for (const char* n : {"login", "salerep", "status", "pledger", "resultreport", "onlinetrf", "cardinfo",
                              "card_led", "viewbill", "printbill", "cardno", "msglid", "delform"})
            testing::registerPlainWindow(n);
    }
    void cleanup() {
        // Windows close while the world and its connections still exist; the fakes then go in the
        // reverse of the order init made them.
        testing::closeAllWindows();
        for (const char* n : {"salerep", "pledger", "resultreport", "onlinetrf", "cardinfo", "card_led", "printbill",
                              "cardno", "msglid", "delform"})
            ui::windows().removeFactory(n);
        sale::hooks() = {};
        msgs.reset();
        world.reset();
        clock.reset();
    }

    void loadFillsTheScreenFromTheIdentityThePricesAndTheLogin() {
        // Two results go to the 10-gram board, where draw 7 is the newest, and one to the 5-gram
        // board; the result of draw 6 is padded with spaces.
        world->addLocalResult(6, 10, "10:55:00 AM", "1577", " 77 ");
        world->addLocalResult(7, 10, "11:05:00 AM", "1601.5", "01");
        world->addLocalResult(9, 5, "11:30:00 AM", "790", "90");
        auto& m = openMain();
        QVERIFY((*msgs)->shown.isEmpty());
        QCOMPARE(m.label("idp")->text(), QString("KC "));
        QCOMPARE(m.label("ID")->text(), QString("T1042"));
        // The label shows the stored prefix "KC " as it is, while the sale state holds it trimmed
        // to "KC".
        QCOMPARE(state::sale().idprefix, QString("KC"));
        QCOMPARE(m.client_id(), QString("C1042"));
        QCOMPARE(m.stockist_id(), QString("S7"));
        QCOMPARE(m.stockist_name(), QString("Stockist Seven"));
        QCOMPARE(state::sale().openprice10, QString("1634.50"));
        QCOMPARE(state::sale().openprice5, QString("812.00"));
        QCOMPARE(m.label("SYSTIME")->text(), QString("15/12/2026"));
        QCOMPARE(m.label("msgbar")->text(), QString("Welcome to the flash sale"));
        QVERIFY(m.timeleft()->isActive());
        QVERIFY(m.keyPreview());
        QVERIFY(state::drawClock().result_in10);
        QVERIFY(!ui::windows().exists("frmload"));
        // The panel is collapsed to its first row.
        QCOMPARE(m.frmcontrol()->height(), 46);
        // Today's price row was asked for by its date text.
        const auto prices = std::find_if(world->server.queried.begin(), world->server.queried.end(),
                                         [](const auto& s) { return s.sql.contains("product_tab"); });
        QVERIFY(prices != world->server.queried.end());
        QCOMPARE(prices->params, QVariantList({"2026/12/15"}));

        Board* b5 = board(boardlogic::kBoard5);
        Board* b10 = board(boardlogic::kBoard10);
        QVERIFY(b5 && b5->isVisible());
        QVERIFY(b10 && !b10->isVisible());
        // After the load the 5-gram board is in front, with its first box focused and coloured.
        QCOMPARE(b5->focusWidget(), b5->card122(0));
        QCOMPARE(b5->boxColour(0), boards::kFocusGreen);
        // Ladders, draws and last results of each board.
        QCOMPARE(b10->label("openprice")->text(), QString("1634.50"));
        // The open price 1634.50 is shown as it is, and the market price is its whole part with
        // two decimals, 1634.00.
        QCOMPARE(b10->label("opmarketpr")->text(), QString("1634.00"));
        // The ladder holds the 100 whole prices from open−99 up to open, each at the index of its
        // last two digits: 1634 sits at 34 and index 35 wraps to 1535. On the 5-gram board 812
        // sits at 12 and 713 at 13.
        QCOMPARE(b10->Lnumber(34)->text(), QString("1634"));
        QCOMPARE(b10->Lnumber(35)->text(), QString("1535"));
        QCOMPARE(b5->Lnumber(12)->text(), QString("812"));
        QCOMPARE(b5->Lnumber(13)->text(), QString("713"));
        // At 10:02 the next 10-gram draw is number 1 at 10:05, while the 5-gram board's next is
        // draw 2 at 10:10.
        QCOMPARE(b10->label("cdrawno")->text(), QString("1"));
        QCOMPARE(b10->label("digit_cdrawtime")->text(), QString("10:05:00 AM"));
        QCOMPARE(b10->label("digit_gamename")->text(), QString("SILVER_1"));
        QCOMPARE(b5->label("cdrawno")->text(), QString("2"));
        QCOMPARE(b5->label("digit_cdrawtime")->text(), QString("10:10:00 AM"));
        // The newest 10-gram result, draw 7, fills the last-result labels: its time without the AM
        // mark, and its price 1601.5 with two decimals.
        QCOMPARE(b10->label("lbidno")->text(), QString("7"));
        QCOMPARE(b10->label("last_result")->text(), QString("11:05:00"));
        QCOMPARE(b10->label("lsoldp")->text(), QString("1601.50"));
        QCOMPARE(b10->label("ra")->text(), QString("1.00"));
        QCOMPARE(b5->label("lbidno")->text(), QString("9"));
        QCOMPARE(b5->label("card1210_mrp")->text(), QString("5"));
    }

    void noPriceRowGivesTheDefaultPricesAndNoResultKeepsTheMarks() {
        // With no price row the prices fall back to 1600 and 800, so the ladder puts 1600 at index
        // 0, 1501 at 1 and 1599 at 99.
        world->server.openPrices.reset();
        openMain();
        QCOMPARE(state::sale().openprice10, QString("1600"));
        QCOMPARE(state::sale().openprice5, QString("800"));
        Board* b10 = board(boardlogic::kBoard10);
        QCOMPARE(b10->Lnumber(0)->text(), QString("1600"));
        QCOMPARE(b10->Lnumber(1)->text(), QString("1501"));
        QCOMPARE(b10->Lnumber(99)->text(), QString("1599"));
        QCOMPARE(board(boardlogic::kBoard5)->Lnumber(1)->text(), QString("701"));
        QCOMPARE(b10->label("lbidno")->text(), QString("??"));
        QCOMPARE(b10->label("lsoldp")->text(), QString("??"));
        QCOMPARE(b10->label("last_result")->text(), QString("8:50:00 AM"));
    }

    void aFailedLoadShowsItsErrorAndClosesTheSplash() {
        world->server.fail = true;
        openMain();
        // The notice is the failure's text followed by its code number.
        QCOMPARE((*msgs)->texts(), QStringList({"network down" + QString::number(kestrel::failure::CommandFailed)}));
        QCOMPARE((*msgs)->shown.first().icon, platform::MsgIcon::Information);
        QCOMPARE((*msgs)->shown.first().title, QString("Kestrel"));
        // The screen is still open after the failed load, and the splash is gone.
        QVERIFY(ui::windows().exists("main"));
        QVERIFY(!ui::windows().exists("frmload"));
    }

    void theBoardsShownFollowTheLogin_data() {
        QTest::addColumn<QString>("sale5");
        QTest::addColumn<QString>("sale10");
        QTest::addColumn<QString>("front");     // board in front after load ("" none)
        QTest::addColumn<QString>("afterF1");
        QTest::addColumn<QString>("afterF2");
        // With both boards allowed, F2 brings the 10-gram board forward and F1 the 5-gram one;
        // with a single board allowed, both keys leave that board in front.
        QTest::newRow("both") << "y" << "y" << "frmdigitm5" << "frmdigitm5" << "frmdigitm2";
        QTest::newRow("10 grams only") << "n" << "y" << "frmdigitm2" << "frmdigitm2" << "frmdigitm2";
        QTest::newRow("5 grams only") << "y" << "n" << "frmdigitm5" << "frmdigitm5" << "frmdigitm5";
        // Only a lower-case y allows a board, so a login of Y sells 10 grams only.
        QTest::newRow("capital Y is not y") << "Y" << "y" << "frmdigitm2" << "frmdigitm2" << "frmdigitm2";
        QTest::newRow("neither") << "n" << "n" << "" << "" << "";
    }
    void theBoardsShownFollowTheLogin() {
        QFETCH(QString, sale5);
        QFETCH(QString, sale10);
        QFETCH(QString, front);
        QFETCH(QString, afterF1);
        QFETCH(QString, afterF2);
        state::login().sale_5gm = sale5;
        state::login().sale_10gm = sale10;
        auto& m = openMain();
        auto inFront = [&] {
            Board* b = m.visibleBoard();
            return b ? b->name() : QString();
        };
        QCOMPARE(inFront(), front);
        // A board's button is enabled when that board is allowed or the other one is not. With
        // neither allowed both buttons are enabled; with one allowed, the other's button is
        // disabled.
        QCOMPARE(m.control<QWidget>("lbl5gm")->isEnabled(), sale5 == "y" || sale10 != "y");
        QCOMPARE(m.control<QWidget>("btngm10")->isEnabled(), sale10 == "y" || sale5 != "y");
        QCOMPARE(m.S10gm()->isVisibleTo(&m), front == "frmdigitm2");
        m.Form_KeyDown(sale::keys::F2, 0);
        QCOMPARE(inFront(), afterF2);
        // When a board is in front, only its indicator shows and its first box takes focus with
        // the focus colour.
        if (Board* b = m.visibleBoard()) {
            QCOMPARE(m.S10gm()->isVisibleTo(&m), afterF2 == "frmdigitm2");
            QCOMPARE(m.s5gm()->isVisibleTo(&m), afterF2 == "frmdigitm5");
            QCOMPARE(b->focusWidget(), b->card122(0));
            QCOMPARE(b->boxColour(0), boards::kFocusGreen);
        }
        m.Form_KeyDown(sale::keys::F1, 0);
        QCOMPARE(inFront(), afterF1);
        // F12 and U find the board in front, or nothing.
        m.Form_KeyDown(sale::keys::F12, 0);
        // In every row, even with no board in front, F12 calls the buy hook exactly once.
        QCOMPARE(buys, 1);
        m.Form_KeyDown('U', 0);
        QVERIFY((*msgs)->shown.isEmpty());
    }

    void theKeyMap_data() {
        QTest::addColumn<QString>("focus");     // box, BARCODE, purqty
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opened");    // window opened by the key ("" none)
        QTest::addColumn<bool>("asked");        // the exit question
        QTest::addColumn<int>("cancelled");
        QTest::addColumn<bool>("cleared");
        // Each of these letters opens its window when typed in a quantity box but does nothing in
        // the scan box.
        struct Row {
            const char* name;
            Qt::Key key;
            const char* window;
        };
        const Row windows[] = {{"S", Qt::Key_S, "salerep"},   {"W", Qt::Key_W, "status"},
                               {"L", Qt::Key_L, "pledger"},   {"J", Qt::Key_J, "resultreport"},
                               {"R", Qt::Key_R, "onlinetrf"}, {"K", Qt::Key_K, "cardinfo"},
                               {"Y", Qt::Key_Y, "card_led"}};
        for (const Row& r : windows) {
            QTest::addRow("%s in a box", r.name) << "box" << int(r.key) << r.window << false << 0 << false;
            QTest::addRow("%s in BARCODE", r.name) << "BARCODE" << int(r.key) << "" << false << 0 << false;
        }
        QTest::newRow("K in purqty") << "purqty" << int(Qt::Key_K) << "" << false << 0 << false;
        // Q in a box asks the exit question; the No queued in theKeyMap keeps the screen open.
        QTest::newRow("Q in a box") << "box" << int(Qt::Key_Q) << "" << true << 0 << false;
        QTest::newRow("Q in BARCODE") << "BARCODE" << int(Qt::Key_Q) << "" << false << 0 << false;
        // X in a box calls the cancel hook once and clears the board in front; U clears it without
        // calling cancel.
        QTest::newRow("X in a box") << "box" << int(Qt::Key_X) << "" << false << 1 << true;
        QTest::newRow("X in BARCODE") << "BARCODE" << int(Qt::Key_X) << "" << false << 0 << false;
        QTest::newRow("U in a box") << "box" << int(Qt::Key_U) << "" << false << 0 << true;
        QTest::newRow("U in BARCODE") << "BARCODE" << int(Qt::Key_U) << "" << false << 0 << false;
        QTest::newRow("Bill View has no key") << "box" << int(Qt::Key_B) << "" << false << 0 << false;
    }
    void theKeyMap() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, opened);
        QFETCH(bool, asked);
        QFETCH(int, cancelled);
        QFETCH(bool, cleared);
        (*msgs)->answers.push_back(platform::MsgAnswer::No);
        // The No queued just above answers any exit question, so no row leaves the screen.
        auto& m = openMain();
        Board* b5 = board(boardlogic::kBoard5);
        // Box 4 is filled so that a clearing key can be seen to empty it; the key itself goes to
        // box 7, which must stay empty.
        b5->card122(4)->setText("12");
        QWidget* target = focus == "box" ? static_cast<QWidget*>(b5->card122(7))
                          : focus == "BARCODE" ? static_cast<QWidget*>(m.BARCODE())
                                               : static_cast<QWidget*>(b5->purqty());
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(openNames({"salerep", "status", "pledger", "resultreport", "onlinetrf", "cardinfo", "card_led",
                            "viewbill"}),
                 opened.isEmpty() ? QStringList() : QStringList{opened});
        QCOMPARE((*msgs)->texts(), asked ? QStringList{"Do You Want To Exit?"} : QStringList());
        if (asked) {
            QCOMPARE((*msgs)->shown.first().title, QString("Kestrel Alert"));
            QCOMPARE((*msgs)->shown.first().buttons, platform::MsgButtons::YesNo);
            QCOMPARE((*msgs)->shown.first().icon, platform::MsgIcon::None);
        }
        QCOMPARE(cancels, cancelled);
        QCOMPARE(b5->card122(4)->text(), cleared ? QString() : QString("12"));
        // A letter never reaches a quantity box; the scan box keeps what was scanned.
        QCOMPARE(b5->card122(7)->text(), QString());
        // In the scan box the letter stays as text, exactly one character.
        if (focus == "BARCODE") QCOMPARE(m.BARCODE()->text().size(), 1);
        QVERIFY(ui::windows().exists("main"));
    }

    void functionKeysActInTheScanBox() {
        auto& m = openMain();
        // Function keys still act while the scan box has focus.
        QTest::keyClick(m.BARCODE(), Qt::Key_F2);
        QCOMPARE(m.visibleBoard()->name(), QString("frmdigitm2"));
        QTest::keyClick(m.BARCODE(), Qt::Key_F12);
        QCOMPARE(buys, 1);
    }

    void undoClearsTheBoardInFrontAndLeavesTheOtherAlone() {
        auto& m = openMain();
        Board* b5 = board(boardlogic::kBoard5);
        Board* b10 = board(boardlogic::kBoard10);
        b10->card122(3)->setText("9");
        b5->card122(3)->setText("5");
        // The box quantities 5 and 7 give the total 12; the purqty value 2 is not part of it.
        b5->card122(17)->setText("7");
        b5->purqty()->setText("2");
        QCOMPARE(b5->qty()->text(), QString("12"));
        // BTNCLEAR empties the front board's boxes, purqty, total and amount, and puts focus back
        // in its first box. The 10-gram board behind keeps its 9.
        m.BTNCLEAR_Click();
        QCOMPARE(b5->card122(3)->text(), QString());
        QCOMPARE(b5->purqty()->text(), QString());
        QCOMPARE(b5->qty()->text(), QString());
        QCOMPARE(b5->amt()->text(), QString());
        QCOMPARE(b5->focusWidget(), b5->card122(0));
        QCOMPARE(b10->card122(3)->text(), QString("9"));
    }

    void morePanelExpandsAndCollapses() {
        auto& m = openMain();
        const QRect collapsed = m.frmcontrol()->geometry();
        // M doubles the panel's height and halves its top; frmdn losing focus then restores the
        // collapsed geometry exactly.
        m.Form_KeyDown('M', 0);
        QCOMPARE(m.frmcontrol()->height(), collapsed.height() * 2);
        QCOMPARE(m.frmcontrol()->y(), collapsed.y() / 2);
        m.frmdn_LostFocus();
        QCOMPARE(m.frmcontrol()->geometry(), collapsed);
    }

    void balanceRefresh_data() {
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("kept");
        // The refresh shows the server's text as a plain number, so 4500.50 reads 4500.5, while
        // the kept amount is rounded to two decimals, 12.345 to 12.35. Text that is not a number
        // counts as 0, and with no row the label and the amount stay as they were.
        QTest::newRow("plain text without decimals") << QVariant("4500.50") << "4500.5" << 4500.5;
        QTest::newRow("rounded to two decimals") << QVariant("12.345") << "12.35" << 12.35;
        QTest::newRow("not a number reads 0") << QVariant("abc") << "0" << 0.0;
        QTest::newRow("no row changes nothing") << QVariant() << "2500.50" << 2500.5;
    }
    void balanceRefresh() {
        QFETCH(QVariant, amount);
        QFETCH(QString, shown);
        QFETCH(double, kept);
        auto& m = openMain();
        // The server's amount is changed only after the load, so only the refresh can read the new
        // value.
        if (amount.isValid())
            world->server.amount = amount.toString();
        else
            world->server.amount.reset();
        m.BALANCE_Click();
        QCOMPARE(m.label("BALANCE")->text(), shown);
        QCOMPARE(state::login().amount, kept);
        QVERIFY(!ui::windows().exists("frmprocess"));
        // The clock's tick shows it with two decimals again.
        m.timeleft_Timer();
        // After the tick, 12.345 kept as 12.35 shows as 12.35, and orbal shows the claim limit 120
        // as 120.00.
        QCOMPARE(m.label("BALANCE")->text(), formats::money(kept));
        QCOMPARE(m.label("orbal")->text(), QString("120.00"));
    }

    void aFailedBalanceClickShowsTheNetworkNotice() {
        auto& m = openMain();
        world->server.fail = true;
        // Clicking the label itself runs the refresh. On failure the notice is the
        // network-or-printer text with the failure's code, and the connection-lost window opens.
        QTest::mouseClick(m.label("BALANCE"), Qt::LeftButton);
        QCOMPARE((*msgs)->texts(),
                 QStringList({"Your Network Error or Printer" + QString::number(kestrel::failure::CommandFailed)}));
        QVERIFY(!ui::windows().exists("frmprocess"));
        QVERIFY(ui::windows().exists("conlost"));
    }

    void exitWritesTheLogoutAndClosesEveryWindowOfTheSession() {
        auto& m = openMain();
        // Every session window and the processing window are opened so the exit can be seen
        // closing each of them.
        const QStringList session{"salerep", "status", "pledger", "resultreport", "onlinetrf", "cardinfo",
                                  "card_led", "viewbill", "printbill", "cardno", "msglid", "delform", "frmprocess"};
        for (const QString& n : session) ui::windows().show(n);
        // Statements from the load are dropped, so only the logout is counted.
        world->server.executed.clear();
        // With no answer queued, Q in a box goes through with the exit, as the checks below show.
        QTest::keyClick(board(boardlogic::kBoard5)->card122(0), Qt::Key_Q);
        QCOMPARE(world->server.executed.size(), 1);
        const auto& logout = world->server.executed.first();
        QCOMPARE(logout.sql, QString("UPDATE loginlog SET logouttime = ?, logyn = ? WHERE lid = ?"));
        // The logout writes the fake clock's time in the default date-time form, N, and the
        // identity's PAN as lid.
        QCOMPARE(logout.params, QVariantList({formats::defaultDateTime(platform::clock().now()), "N", "PAN0042"}));
        QCOMPARE(dataconnection::serverConnection().State(), 0);
        QCOMPARE(dataconnection::localConnection().State(), 0);
        QVERIFY(ui::windows().exists("login") && ui::windows().existing("login")->isVisible());
        QCOMPARE(openNames(session + QStringList{"main", "frmdigitm2", "frmdigitm5"}), QStringList());
        // The screen's deletion is posted, so existingMain returns null only once deferred deletes
        // are delivered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!sale::existingMain());
        Q_UNUSED(m);
    }

    void exitAnsweredNoChangesNothing() {
        (*msgs)->answers.push_back(platform::MsgAnswer::No);
        auto& m = openMain();
        world->server.executed.clear();
        m.btnexit_Click();
        QVERIFY(world->server.executed.isEmpty());
        QVERIFY(ui::windows().exists("main"));
        QCOMPARE(dataconnection::serverConnection().State(), 1);
    }

    void aFailedLogoutStillLeavesTheSession() {
        auto& m = openMain();
        world->server.fail = true;
        m.btnexit_Click();
        // Two messages appear: the exit question and one more for the failed logout. The session
        // is left all the same, and the login window returns.
        QCOMPARE((*msgs)->texts().size(), 2);
        QVERIFY(!ui::windows().exists("main"));
        QVERIFY(ui::windows().exists("login"));
    }

    void anExitDuringAYieldWaitsForTheHandler() {
        auto& m = openMain();
        world->server.executed.clear();
        {
            // While Busy is held, the exit only marks the logout pending; even a pass of the
            // message loop runs no statement, and main stays.
            sale::Main::Busy busy(m);
            m.btnexit_Click();
            QVERIFY(m.logoutPending());
            QCoreApplication::processEvents();
            QVERIFY(world->server.executed.isEmpty());
            QVERIFY(ui::windows().exists("main"));
        }
        // The handler has returned: the logout runs from the message loop.
        QVERIFY(ui::windows().exists("main"));
        // Once Busy is gone, the next pass of the message loop runs the pending logout, writing
        // its one statement and closing main.
        QCoreApplication::processEvents();
        QCOMPARE(world->server.executed.size(), 1);
        QVERIFY(!ui::windows().exists("main"));
    }
};

QTEST_MAIN(SaleScreenTest)
#include "test_sale_screen.moc"
