/*
 * Tests the notice windows: the printing-progress notice, the message window, the server message,
 * the sale-closed and price-update notices, and the splash. The windows read their values from
 * ui::noticeValues(). Cleanup resets those values and closes every window, so each test sets the
 * values before building a window. Message boxes are caught by ScopedMessages. Timer-driven closes
 * are checked both by calling the tick handler directly and by letting a shortened timer fire.
 */
#include "doubles.h"
#include "support.h"
#include "ui/notices.h"

#include <QLabel>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using platform::MsgButtons;
using platform::MsgIcon;

class NoticesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testing::prepareWindowTests(); }
    void cleanup() {
        testing::closeAllWindows();
        // Resetting noticeValues stops one test's progress or message text from leaking into the
        // next.
        ui::noticeValues() = {};
    }

    void busyNoticeShowsTheBookingProgress_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        // Outside a booking the notice still shows "0 / 0", because current and count are printed
        // as they stand.
        QTest::newRow("outside a booking") << 0 << 0 << "0 / 0";
        QTest::newRow("second of three") << 2 << 3 << "2 / 3";
        QTest::newRow("many slips") << 12 << 140 << "12 / 140";
    }
    void busyNoticeShowsTheBookingProgress() {
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(QString, shown);
        ui::noticeValues().current_slip = current;
        ui::noticeValues().slip_count = count;
        auto& w = ui::frmprocess();
        w.showWindow();
        QCOMPARE(w.Label1()->text(), QString("printing...."));
        QCOMPARE(w.lbltkt()->text(), shown);
        QCOMPARE(w.windowModality(), Qt::NonModal);
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    }

    void busyNoticeReadsTheProgressAgainWhenReopened() {
        testing::ScopedMessages msgs;
        for (int slip = 1; slip <= 3; ++slip) {
            // The first two fields are the current slip and the slip count, as the expected "%1 /
            // 3" text shows.
            ui::noticeValues() = {slip, 3, {}};
            ui::frmprocess().showWindow();
            QCOMPARE(ui::frmprocess().lbltkt()->text(), QString("%1 / 3").arg(slip));
            // Closing between rounds means the next showWindow opens the notice anew, so it reads
            // the new values.
            ui::frmprocess().close();
        }
        // Shown again while open: only brought forward, the text stays.
        ui::noticeValues() = {1, 2, {}};
        ui::frmprocess().showWindow();
        ui::noticeValues() = {2, 2, {}};
        ui::frmprocess().showWindow();
        QCOMPARE(ui::frmprocess().lbltkt()->text(), QString("1 / 2"));
    }

    void messageWindowIsModelessOrModalAndClosesByOk() {
        ui::showMessageWindow("<b>Buy Offer At Least One Price!!!</b>");
        auto& w = ui::frmmsgbox();
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowModality(), Qt::NonModal);
        QCOMPARE(w.lblmsg()->text(), QString("<b>Buy Offer At Least One Price!!!</b>"));
        // Plain-text format means the <b> markup is shown literally rather than rendered.
        QCOMPARE(w.lblmsg()->textFormat(), Qt::PlainText);
        QVERIFY(w.lblmsg2()->text().isEmpty());
        // A line sizes itself to its text.
        QVERIFY(w.lblmsg()->width() >= w.lblmsg()->sizeHint().width());
        w.cmdok_Click();
        QVERIFY(!ui::windows().exists("frmmsgbox"));

        // Modal: the caller waits until OK is clicked.
        bool wasModal = false;
        QString line1, line2;
        // The modal call does not return until OK is clicked, so the checks and the click run from
        // a zero-delay timer that fires once the box is up. The captured values are compared after
        // showMessageWindow returns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<ui::FrmMsgBox*>(ui::windows().existing("frmmsgbox"));
            // A failing QVERIFY here only returns from the lambda; wasModal then stays false, and
            // the check after the call fails.
            QVERIFY(box);
            wasModal = box->windowModality() == Qt::ApplicationModal;
            line1 = box->lblmsg()->text();
            line2 = box->lblmsg2()->text();
            QTest::mouseClick(box->control<QWidget>("cmdok"), Qt::LeftButton);
        });
        ui::showMessageWindow("Your Network Error ot Printer Error", "Error Number:-2147467259", true);
        QVERIFY(wasModal);
        QCOMPARE(line1, QString("Your Network Error ot Printer Error"));
        QCOMPARE(line2, QString("Error Number:-2147467259"));
        QVERIFY(!ui::windows().exists("frmmsgbox"));
        // A fresh window starts with both lines empty.
        QVERIFY(ui::frmmsgbox().lblmsg()->text().isEmpty());
        QVERIFY(ui::frmmsgbox().lblmsg2()->text().isEmpty());
    }

    void serverMessageShowsTheTextAndWarnsThreeTimesOnClose_data() {
        QTest::addColumn<QString>("msg");
        // The empty row runs the full close sequence with no text. The markup row checks that the
        // text, including its newline, is kept literally.
        QTest::newRow("empty") << "";
        QTest::newRow("markup stays text") << "<h1>Pay your dues</h1>\nToday";
    }
    void serverMessageShowsTheTextAndWarnsThreeTimesOnClose() {
        QFETCH(QString, msg);
        testing::ScopedMessages msgs;
        ui::noticeValues().msg = msg;
        auto& w = ui::msglid();
        w.showWindow();
        QCOMPARE(w.label1()->toPlainText(), msg);
        QVERIFY(w.label1()->isReadOnly());
        QCOMPARE(w.control<QLabel>("Label2")->text(), QString("Contact System Administrator"));
        QCOMPARE(w.control<QLabel>("fclose")->text(), QString("Close(X)"));
        // One click yields all three warnings, because the recorder answers each Ok box at once;
        // after the third warning the window is gone.
        QTest::mouseClick(w.control<QWidget>("fclose"), Qt::LeftButton);
        QCOMPARE(msgs->texts(), QStringList({"Warning: 0  Again Click On Close!!! ",
                                             "Warning: 1  Again Click On Close!!! ",
                                             "Warning: 2  Again Click On Close!!! "}));
        for (const auto& m : msgs->shown) {
            QCOMPARE(m.title, QString("Kestrel"));
            QCOMPARE(m.icon, MsgIcon::Critical);
            QCOMPARE(m.buttons, MsgButtons::Ok);
        }
        QVERIFY(!ui::windows().exists("msglid"));
    }

    void saleClosedNoticeKeepsItsSizeAndClosesOnItsFirstTick() {
        testing::ScopedScreen s(QSize(1920, 1080));
        auto& w = ui::bidclose();
        w.showWindow();
        // The notice keeps 657 x 132 and is centred: the left edge is (1920 - 657) / 2 = 631 in
        // integer division, and the top is (1080 - 132) / 2 = 474.
        QCOMPARE(w.geometry(), QRect((1920 - 657) / 2, (1080 - 132) / 2, 657, 132));
        QCOMPARE(w.control<QLabel>("Label1")->text(), QString("Sale Closed...Wait For Sold Price "));
        QCOMPARE(w.control<QLabel>("Label1")->font().pointSizeF(), 36.0);
        QCOMPARE(w.Timer1()->interval(), 3000);
        QVERIFY(w.Timer1()->isActive());
        QCOMPARE(w.windowModality(), Qt::NonModal);
        // The timer may be deleted along with the window, so QPointer lets the check pass whether
        // the timer is gone or only stopped.
        QPointer<QTimer> timer(w.Timer1());
        w.Timer1_Timer();
        QVERIFY(!ui::windows().exists("bidclose"));
        QVERIFY(!timer || !timer->isActive());
    }

    void priceUpdateCoversTheScreenAndClosesOnItsFirstTick() {
        testing::ScopedScreen s(QSize(1366, 768));
        auto& w = ui::priceupdate();
        w.showWindow();
        // Unlike the sale-closed notice, this one fills the whole screen from the origin, here
        // 1366 x 768.
        QCOMPARE(w.geometry(), QRect(0, 0, 1366, 768));
        QCOMPARE(w.control<QLabel>("Label1")->text(), QString("Price Updating please Wait....."));
        QCOMPARE(w.Timer1()->interval(), 2000);
        QVERIFY(w.Timer1()->isActive());
        w.Timer1_Timer();
        QVERIFY(!ui::windows().exists("priceupdate"));
    }

    void aNoticeClosesByItsOwnTimer() {
        // The real timer, shortened: the notice goes without anyone closing it.
        auto& w = ui::priceupdate();
        // Restarting the timer at 10 ms lets it fire during the test; QTRY polls for up to 2000 ms
        // for the window to leave the registry.
        w.Timer1()->start(10);
        QTRY_VERIFY_WITH_TIMEOUT(!ui::windows().exists("priceupdate"), 2000);
    }

    void splashIsScaled() {
        testing::ScopedScreen s(QSize(1920, 1080));
        auto& w = ui::frmload();
        // Unlike the fixed-size notices, the splash is scaled to the screen; 756 x 143 is the size
        // expected on 1920 x 1080.
        QCOMPARE(w.size(), QSize(756, 143));
    }
};

QTEST_MAIN(NoticesTest)
#include "test_notices.moc"
