// The booking board windows: entry rules, totals, the split into the shared
// slip lists, arrow keys and the quick fills, on both boards.
#include "../sale/sale_world.h"
#include "../ui/support.h"

#include "boards/board.h"
#include "logic/board_ladder.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using boards::Board;

// Drives the booking board windows with real key and mouse events and reads back box text, the qty
// and amt labels and the shared slip state. Each test gets its own fake clock and sale world.
class BoardWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ScopedFakeClock> clock;
    std::unique_ptr<testing::SaleWorld> world;
    testing::ScopedScreen screen;

    // Sets both opening prices before the window is chosen, so the 10-gram board (ten true,
    // frmdigitm2) or the 5-gram board (frmdigitm5) has a price ladder when it shows.
    Board& board(bool ten) {
        state::sale().openprice10 = "1600";
        state::sale().openprice5 = "800";
        Board& b = ten ? boards::frmdigitm2() : boards::frmdigitm5();
        b.showWindow();
        return b;
    }

private slots:
    void initTestCase() { testing::prepareWindowTests(); }
    // Both are rebuilt for every test function, so slips and sale state written by one test never
    // reach the next.
    void init() {
        clock = std::make_unique<testing::ScopedFakeClock>();
        world = std::make_unique<testing::SaleWorld>();
    }
    // Windows close first, then the world and clock are released in the reverse of their creation
    // order.
    void cleanup() {
        testing::closeAllWindows();
        world.reset();
        clock.reset();
    }

    // "12a34" becomes "123": the letter is dropped and a fourth digit is refused. Backspace leaves
    // "12", and a space adds nothing. With one box at 12, qty reads 12 and amt reads 12.00.
    void typingTakesThreeDigitsOnly() {
        Board& b = board(true);
        QLineEdit* box = b.card122(3);
        QTest::keyClicks(box, "12a34");
        QCOMPARE(box->text(), QString("123"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QString("12"));
        QTest::keyClick(box, Qt::Key_Space);
        QCOMPARE(box->text(), QString("12"));
        QCOMPARE(b.qty()->text(), QString("12"));
        QCOMPARE(b.amt()->text(), QString("12.00"));
    }

    // Ctrl+V types nothing and locks box 0. The next keystroke unlocks it and is typed normally. A
    // right-button press locks the box again and a left-button press unlocks it.
    void ctrlVLocksTheBoxUntilTheNextKey() {
        Board& b = board(false);
        QLineEdit* box = b.card122(0);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(b.boxLocked(0));
        QCOMPARE(box->text(), QString());
        QTest::keyClick(box, Qt::Key_7);
        QVERIFY(!b.boxLocked(0));
        QCOMPARE(box->text(), QString("7"));
        QTest::mousePress(box, Qt::RightButton);
        QVERIFY(b.boxLocked(0));
        QTest::mousePress(box, Qt::LeftButton);
        QVERIFY(!b.boxLocked(0));
    }

    // setText alone updates the totals. The minus of "-7" is stripped, and "abc" adds nothing, so
    // qty is 5 + 7 = 12. All 100 boxes at 999 give 99900 and an amt of 99900.00. After cleartext
    // both labels are empty rather than showing zero.
    void totalsFollowEveryWrittenBox() {
        Board& b = board(true);
        b.card122(3)->setText("5");
        b.card122(17)->setText("-7");
        QCOMPARE(b.card122(17)->text(), QString("7"));
        b.card122(20)->setText("abc");
        QCOMPARE(b.qty()->text(), QString("12"));
        for (int k = 0; k < 100; ++k) b.card122(k)->setText("999");
        QCOMPARE(b.qty()->text(), QString("99900"));
        QCOMPARE(b.amt()->text(), QString("99900.00"));
        b.cleartext();
        QCOMPARE(b.qty()->text(), QString());
        QCOMPARE(b.amt()->text(), QString());
    }

    // Same two boxes on both boards (05 at 300 and 17 at 200). The 10-gram board books them on one
    // slip. The 5-gram board needs two slips, and the first holds only 250 of box 05.
    void theSplitFillsTheSharedLists_data() {
        QTest::addColumn<bool>("ten");
        QTest::addColumn<int>("slips");
        QTest::addColumn<QString>("first");
        QTest::newRow("10 grams") << true << 1 << "1505     *     300,   1517     *     200";
        QTest::newRow("5 grams") << false << 2 << "705     *     250";
    }
    // breakticket returns the slip count. Index 0 of each shared list stays empty, so the first
    // slip is read at index 1.
    void theSplitFillsTheSharedLists() {
        QFETCH(bool, ten);
        QFETCH(int, slips);
        QFETCH(QString, first);
        Board& b = board(ten);
        b.card122(5)->setText("300");
        b.card122(17)->setText("200");
        QCOMPARE(b.breakticket(), slips);
        const auto& s = state::slips();
        QCOMPARE(s.count(), slips);
        QCOMPARE(s.slip_lines.at(0), QString());
        QCOMPARE(s.slip_lines.at(1), first);
        QCOMPARE(s.slip_boxes.at(1), ten ? QString("05 * 300, 17 * 200") : QString("05 * 250"));
        QCOMPARE(s.slip_quantities.at(1), ten ? 500 : 250);
        // A snapshot: later changes to the board leave it alone.
        b.card122(5)->clear();
        // The slip lists hold copies, so clearing box 5 afterwards leaves slip 1 as it was.
        QCOMPARE(state::slips().slip_lines.at(1), first);
    }

    // An opening price that is not a number leaves the number labels empty. The price label shows
    // the raw text, and any entry gets the refusal message instead of a booking.
    void aBoardWithoutALadderRefusesToBook() {
        state::sale().openprice10 = "abc";
        Board& b = boards::frmdigitm2();
        QCOMPARE(b.Lnumber(0)->text(), QString());
        QCOMPARE(b.label("openprice")->text(), QString("abc"));
        b.card122(1)->setText("4");
        QCOMPARE(b.bookingRefusal(), QString("Today's Coin Price Is Not Available, Booking Not Allowed!!!"));
    }

    // The boxes form a 10 by 10 grid. Left and right step through box numbers, crossing row ends
    // (9 to 10), and stop at 0 and 99. Up and down move by ten and stay put in the top and bottom
    // rows.
    void arrowKeysMoveTheFocus_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("right across a row end") << 9 << int(Qt::Key_Right) << 10;
        QTest::newRow("left across a row end") << 10 << int(Qt::Key_Left) << 9;
        QTest::newRow("left at box 0") << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("right at box 99") << 99 << int(Qt::Key_Right) << 99;
        QTest::newRow("up in the top row") << 5 << int(Qt::Key_Up) << 5;
        QTest::newRow("down in the bottom row") << 95 << int(Qt::Key_Down) << 95;
        QTest::newRow("up") << 95 << int(Qt::Key_Up) << 85;
        QTest::newRow("down") << 5 << int(Qt::Key_Down) << 15;
    }
    // The arrow is sent with Shift held. The box that gains focus must also take the green focus
    // colour.
    void arrowKeysMoveTheFocus() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        Board& b = board(true);
        b.focusBox(from, boards::kFocusGreen);
        QTest::keyClick(b.card122(from), Qt::Key(key), Qt::ShiftModifier);
        QCOMPARE(b.focusWidget(), b.card122(to));
        QCOMPARE(b.boxColour(to), boards::kFocusGreen);
    }

    // Clicking header 3 fills nothing. Clicking lblprice(13) fills row 3 (boxes 30 to 39) with
    // "007", giving qty 10 × 7 = 70. Clicking Lnumber(47) then writes "7" down column 7 (7, 17, …
    // 97), box 37 included. Nine new boxes at 7 add 63, so qty becomes 133.
    void rowAndColumnFills() {
        Board& b = board(false);
        b.card122(31)->setText("0");
        b.card122(32)->setText("007");
        b.card122(33)->setText("40");
        QTest::mouseClick(b.lblprice(3), Qt::LeftButton);  // a "Price" header
        QCOMPARE(b.card122(30)->text(), QString());
        QTest::mouseClick(b.lblprice(13), Qt::LeftButton);
        for (int k = 30; k < 40; ++k) QCOMPARE(b.card122(k)->text(), QString("007"));
        QCOMPARE(b.qty()->text(), QString("70"));
        QTest::mouseClick(b.Lnumber(47), Qt::LeftButton);
        for (int k = 7; k < 100; k += 10) QCOMPARE(b.card122(k)->text(), QString("7"));
        QCOMPARE(b.qty()->text(), QString("133"));
    }
};

// QTEST_MAIN creates a full application object, which the board windows need.
QTEST_MAIN(BoardWindowTest)
#include "test_board_window.moc"
