/*
 * Data-driven Qt tests of the sale board's logic: reading box texts, the totals, the price ladder,
 * refusals of bookings, the split into slips, arrow-key movement, the row and column fills, and
 * the checks on typed characters and keys. board builds a 100-box board from a short layout text.
 * describe turns a split into a compact text that the expected values can be written in.
 */
#include "logic/board_grid.h"
#include "logic/board_ladder.h"
#include "logic/board_split.h"
#include "logic/board_texts.h"
#include "logic/board_values.h"
#include "platform/failure.h"

#include <QtTest>

using namespace boardlogic;

// These registrations let these types be stored in QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(boardlogic::BoxTexts)
Q_DECLARE_METATYPE(const boardlogic::BoardKind*)

namespace {

// "05=300,17=200": box 05 holds 300, box 17 holds 200, the rest are empty.
// "*=999" sets every box.
BoxTexts board(const QString& layout) {
    // Only the text up to the first '=' is the key, and the rest is the value. So "31=" sets an
    // empty text and "30= " sets a blank; boxes not named keep their default text.
    BoxTexts b;
    for (const QString& part : layout.split(u',', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0);
        const QString value = part.section(u'=', 1);
        if (key == u"*")
            b.fill(value);
        else
            b[key.toUInt()] = value;
    }
    return b;
}

// A split in the notation box/quantity per item, coins in brackets, slips
// separated by "; ": "05/250 (250); 05/50 17/200 (250)".
QString describe(const SlipSplit& s) {
    // Slips are numbered from 1. Each item's box and quantity come from the split's own separator
    // and mark, so the expected texts do not depend on them.
    QStringList slips;
    for (int j = 1; j <= s.count(); ++j) {
        QStringList items;
        for (const QString& item : s.slip_boxes[j].split(kBoxItemSeparator, Qt::SkipEmptyParts))
            items << item.section(kBoxItemMark, 0, 0) + u'/' + item.section(kBoxItemMark, 1);
        items << QStringLiteral("(%1)").arg(s.slip_quantities[j]);
        slips << items.join(u' ');
    }
    return slips.join(QStringLiteral("; "));
}

const PriceLadder& ladder1600() {
    // Built once and shared by every test that splits with the 1600 ladder.
    static const PriceLadder l = priceLadder(QStringLiteral("1600"));
    return l;
}

} // namespace

class BoardLogicTest : public QObject {
    Q_OBJECT
private slots:
    // One rule reads a box for the totals, the split and the fills.
    void boxValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("rewrite");  // absolute-value text, "-" for none
        // The quantity rounds halves to even and clamps at the ceiling. The whole text keeps every
        // digit. A rewrite exists only for negative values whose magnitude is not zero, and it is
        // the magnitude without surplus zeros.
        QTest::newRow("empty") << "" << qint64(0) << "0" << "-";
        QTest::newRow("blanks") << "   " << qint64(0) << "0" << "-";
        QTest::newRow("zero") << "0" << qint64(0) << "0" << "-";
        QTest::newRow("leading zeros") << "007" << qint64(7) << "7" << "-";
        QTest::newRow("leading blanks") << "  12" << qint64(12) << "12" << "-";
        QTest::newRow("trailing letters") << "12abc" << qint64(12) << "12" << "-";
        QTest::newRow("inner blank ends the number") << "12 34" << qint64(12) << "12" << "-";
        QTest::newRow("letters") << "abc" << qint64(0) << "0" << "-";
        QTest::newRow("sign alone") << "-" << qint64(0) << "0" << "-";
        QTest::newRow("point alone") << "." << qint64(0) << "0" << "-";
        QTest::newRow("blank after sign") << "- 5" << qint64(0) << "0" << "-";
        QTest::newRow("plus sign") << "+5" << qint64(5) << "5" << "-";
        QTest::newRow("negative") << "-12" << qint64(12) << "12" << "12";
        QTest::newRow("negative leading zeros") << "-007" << qint64(7) << "7" << "7";
        // 1.5 rounds to even, giving 2, while the rewrite keeps the exact magnitude "1.5".
        QTest::newRow("negative decimal") << "-1.50" << qint64(2) << "2" << "1.5";
        QTest::newRow("negative zero") << "-0.0" << qint64(0) << "0" << "-";
        QTest::newRow("half to even down") << "2.5" << qint64(2) << "2" << "-";
        QTest::newRow("half to even up") << "3.5" << qint64(4) << "4" << "-";
        QTest::newRow("half of one") << "0.5" << qint64(0) << "0" << "-";
        QTest::newRow("just above half") << "2.5000001" << qint64(3) << "3" << "-";
        QTest::newRow("below half") << "2.4999" << qint64(2) << "2" << "-";
        QTest::newRow("no whole digits") << ".7" << qint64(1) << "1" << "-";
        QTest::newRow("point at end") << "5." << qint64(5) << "5" << "-";
        QTest::newRow("exponent not read") << "1e3" << qint64(1) << "1" << "-";
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("\uff11\uff12") << qint64(0) << "0" << "-";
        QTest::newRow("repeat beyond 999") << "1500" << qint64(1500) << "1500" << "-";
        // The quantity stops at kBoxQuantityCeiling, but the whole text keeps all twenty digits.
        QTest::newRow("huge") << "99999999999999999999" << qint64(kBoxQuantityCeiling)
                              << "99999999999999999999" << "-";
        QTest::newRow("huge half rounds up") << "9999999999999999999.5" << qint64(kBoxQuantityCeiling)
                                             << "10000000000000000000" << "-";
    }
    void boxValue() {
        QFETCH(QString, text);
        QFETCH(qint64, quantity);
        QFETCH(QString, whole);
        QFETCH(QString, rewrite);
        QCOMPARE(boxQuantity(text), quantity);
        QCOMPARE(boxWholeText(text), whole);
        const auto abs = absoluteBoxText(text);
        QCOMPARE(abs.value_or(QStringLiteral("-")), rewrite);
        // Reading the rewritten text back must give the same quantity as the original.
        if (abs)
            QCOMPARE(boxQuantity(*abs), quantity);
    }

    // The totals count what the split books, for both caps.
    void totals_data() {
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("amt");
        QTest::newRow("empty board") << "" << "0" << "0.00";
        QTest::newRow("two boxes") << "03=5,17=7" << "12" << "12.00";
        // 100 boxes of 999 give 99900.
        QTest::newRow("all 999") << "*=999" << "99900" << "99900.00";
        QTest::newRow("letters and blanks") << "00=abc,01= ,02=4x" << "4" << "4.00";
        // Each box rounds on its own: 0.5 and 0.5 give 0, and 1.5 gives 2, so the total is 2 and
        // not the 3 that summing first would give.
        QTest::newRow("halves round per box") << "00=0.5,01=0.5,02=1.5" << "2" << "2.00";
        QTest::newRow("beyond typed digits") << "10=2500,11=5" << "2505" << "2505.00";
    }
    void totals() {
        QFETCH(QString, boxes);
        QFETCH(QString, qty);
        QFETCH(QString, amt);
        const BoxTexts b = board(boxes);
        const BoardTotals t = boardTotals(b);
        QCOMPARE(t.qty, qty);
        QCOMPARE(t.amt, amt);
        // For both board kinds, the quantities over all slips must add up to the coins the totals
        // counted.
        for (const BoardKind* kind : {&kBoard10, &kBoard5}) {
            const SlipSplit s = breakticket(b, ladder1600(), *kind);
            qint64 booked = 0;
            for (int j = 1; j <= s.count(); ++j)
                booked += s.slip_quantities[j];
            QCOMPARE(booked, t.coins);
        }
    }

    void ladder_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("market");
        QTest::addColumn<QString>("probes");  // "box=price,..."
        // Box k holds the price ending in k among the 100 up to the opening price: from 1600, box
        // 0 is 1600, box 1 is 1501 and box 99 is 1599.
        QTest::newRow("1600") << "1600" << true << "1600.00" << "0=1600,1=1501,99=1599";
        // 1634.50 rounds to even, giving 1634. Box 35 then falls below it: 1535.
        QTest::newRow("1634.50 half to even") << "1634.50" << true << "1634.00"
                                              << "34=1634,0=1600,35=1535,99=1599";
        QTest::newRow("1635.50 half to even") << "1635.50" << true << "1636.00" << "36=1636,37=1537";
        QTest::newRow("1634.51") << "1634.51" << true << "1635.00" << "35=1635,36=1536";
        QTest::newRow("ends in 00") << "1700" << true << "1700.00" << "0=1700,1=1601,99=1699";
        QTest::newRow("ends in 99") << "1699" << true << "1699.00" << "99=1699,0=1600,98=1698";
        QTest::newRow("5-gram 800") << "800" << true << "800.00" << "0=800,1=701,99=799";
        // At 99 the ladder runs 0 to 99, so each box holds its own number.
        QTest::newRow("lowest 99") << "99" << true << "99.00" << "0=0,1=1,57=57,99=99";
        QTest::newRow("highest 32767") << "32767" << true << "32767.00" << "67=32767,68=32668";
        QTest::newRow("blanks around") << " 1600 " << true << "1600.00" << "0=1600";
        // Valid opening prices run from 99 to 32767. A number outside that range still gets a
        // market text; text that is not a number gets none.
        QTest::newRow("98 too low") << "98" << false << "98.00" << "";
        QTest::newRow("32768 too high") << "32768" << false << "32768.00" << "";
        QTest::newRow("negative") << "-5" << false << "-5.00" << "";
        QTest::newRow("not a number") << "abc" << false << "" << "";
        QTest::newRow("number then letters") << "1600x" << false << "" << "";
        QTest::newRow("empty") << "" << false << "" << "";
    }
    void ladder() {
        QFETCH(QString, open);
        QFETCH(bool, valid);
        QFETCH(QString, market);
        QFETCH(QString, probes);
        const PriceLadder l = priceLadder(open);
        QCOMPARE(l.openprice, open);
        QCOMPARE(l.valid(), valid);
        QCOMPARE(l.opmarketpr, market);
        if (!valid) {
            // An invalid ladder has no prices, and any booking on it is refused.
            for (const QString& price : l.Lnumber)
                QVERIFY(price.isEmpty());
            QCOMPARE(bookingRefusal(l, 1), texts::kNoPriceLadder);
            return;
        }
        for (const QString& probe : probes.split(u','))
            QCOMPARE(l.Lnumber[probe.section(u'=', 0, 0).toUInt()], probe.section(u'=', 1));
        // 100 consecutive prices P - 99 .. P, each on the box of its last two digits.
        const qint64 p = *l.open;
        // Checks every box, not just the probes: price mod 100 equals the box, and the price lies
        // in (P - 100, P].
        for (int k = 0; k < 100; ++k) {
            const qint64 price = l.Lnumber[k].toLongLong();
            QCOMPARE(price % 100, qint64(k));
            QVERIFY(price <= p && price > p - 100);
        }
    }

    void bookingRefusals_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<qint64>("coins");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("failure");  // what breakticket throws, 0 for none
        QTest::newRow("fine") << "1600" << qint64(99900) << "" << 0;
        // 2147483647 is the largest 32-bit signed value; one more is refused as too large.
        QTest::newRow("largest server count") << "1600" << qint64(2147483647) << "" << 0;
        QTest::newRow("one beyond") << "1600" << qint64(2147483648) << texts::kBookingTooLarge
                                    << int(kestrel::failure::Overflow);
        QTest::newRow("no ladder") << "abc" << qint64(5) << texts::kNoPriceLadder
                                   << int(kestrel::failure::InvalidUseOfNull);
    }
    void bookingRefusals() {
        QFETCH(QString, open);
        QFETCH(qint64, coins);
        QFETCH(QString, refusal);
        QFETCH(int, failure);
        const PriceLadder l = priceLadder(open);
        QCOMPARE(bookingRefusal(l, coins), refusal);
        // A valid count this large is only checked for refusal, not split.
        if (coins > 100000 && failure == 0)
            return;  // not split here: millions of slips
        BoxTexts b;
        b[0] = QString::number(coins);
        // When a failure is expected, breakticket must throw it, since QCOMPARE(0, failure) fails
        // otherwise. The failure's description must equal the refusal text.
        try {
            breakticket(b, l, kBoard10);
            QCOMPARE(0, failure);
        } catch (const kestrel::Failure& f) {
            QCOMPARE(f.number(), failure);
            QCOMPARE(f.description(), refusal);
        }
    }

    void split_data() {
        QTest::addColumn<const BoardKind*>("kind");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QString>("slips");
        const BoardKind* g10 = &kBoard10;
        const BoardKind* g5 = &kBoard5;
        QTest::newRow("10g two boxes fill one slip") << g10 << "05=300,17=200" << "05/300 17/200 (500)";
        // The 5 g cap is 250: slip 1 takes 250 of box 05, and slip 2 takes its other 50 and all
        // 200 of box 17.
        QTest::newRow("5g box spans slips") << g5 << "05=300,17=200" << "05/250 (250); 05/50 17/200 (250)";
        // The 10 g cap is 500, so 999 becomes 500 and 499.
        QTest::newRow("10g 999 alone") << g10 << "07=999" << "07/500 (500); 07/499 (499)";
        QTest::newRow("5g 999 alone") << g5 << "07=999"
                                      << "07/250 (250); 07/250 (250); 07/250 (250); 07/249 (249)";
        QTest::newRow("10g slip filled exactly, then a box") << g10 << "00=200,01=300,02=100"
                                                             << "00/200 01/300 (500); 02/100 (100)";
        QTest::newRow("5g three slips") << g5 << "00=200,01=300,02=100"
                                        << "00/200 01/50 (250); 01/250 (250); 02/100 (100)";
        QTest::newRow("10g 499 and 999") << g10 << "03=499,04=999"
                                         << "03/499 04/1 (500); 04/500 (500); 04/498 (498)";
        QTest::newRow("5g 499 and 999") << g5 << "03=499,04=999"
                                        << "03/250 (250); 03/249 04/1 (250); 04/250 (250); "
                                           "04/250 (250); 04/250 (250); 04/248 (248)";
        // Box 00 fills slip 1 exactly, and box 01 starts a new slip. A filled last slip gets no
        // empty slip after it.
        QTest::newRow("5g full slip closed by next box") << g5 << "00=250,01=1" << "00/250 (250); 01/1 (1)";
        QTest::newRow("5g last slip filled exactly") << g5 << "00=100,01=400"
                                                     << "00/100 01/150 (250); 01/250 (250)";
        QTest::newRow("5g exact cap in many boxes") << g5 << "10=50,20=100,30=100" << "10/50 20/100 30/100 (250)";
        // Zero, letters and empty boxes are skipped, and "007" is booked as 7.
        QTest::newRow("leading zeros and zero boxes") << g5 << "00=0,01=007,02=abc" << "01/7 (7)";
        // An empty board still gives one slip, holding 0.
        QTest::newRow("10g empty board") << g10 << "" << "(0)";
        QTest::newRow("5g empty board") << g5 << "00=0,99=" << "(0)";
    }
    void split() {
        QFETCH(const BoardKind*, kind);
        QFETCH(QString, boxes);
        QFETCH(QString, slips);
        const BoxTexts b = board(boxes);
        const SlipSplit s = breakticket(b, ladder1600(), *kind);
        QCOMPARE(describe(s), slips);
        // The three lists stay the same length, and slot 0 is unused and empty.
        QCOMPARE(s.slip_lines.size(), s.slip_boxes.size());
        QCOMPARE(s.slip_lines.size(), s.slip_quantities.size());
        QVERIFY(s.slip_lines[0].isEmpty() && s.slip_boxes[0].isEmpty());
        QCOMPARE(s.slip_quantities[0], qint64(0));
        // The same board split again gives the same lists.
        const SlipSplit again = breakticket(b, ladder1600(), *kind);
        QCOMPARE(again.slip_lines, s.slip_lines);
        QCOMPARE(again.slip_boxes, s.slip_boxes);
        QCOMPARE(again.slip_quantities, s.slip_quantities);
    }

    void splitTexts() {
        SlipSplit s = breakticket(board("05=300,17=200"), ladder1600(), kBoard10);
        // A price line is the ladder price, "     *     " and the quantity, with items joined by
        // ",   ". The box text uses "05 * 300" joined by ", ".
        QCOMPARE(s.slip_lines[1], QStringLiteral("1505     *     300,   1517     *     200"));
        QCOMPARE(s.slip_boxes[1], QStringLiteral("05 * 300, 17 * 200"));

        s = breakticket(board("00=200,01=300,02=100"), ladder1600(), kBoard10);
        QCOMPARE(s.count(), 2);
        QCOMPARE(s.slip_lines[1], QStringLiteral("1600     *     200,   1501     *     300"));
        QCOMPARE(s.slip_boxes[1], QStringLiteral("00 * 200, 01 * 300"));
        QCOMPARE(s.slip_lines[2], QStringLiteral("1502     *     100"));
        QCOMPARE(s.slip_boxes[2], QStringLiteral("02 * 100"));

        // The price text is the label's caption at the time of the split.
        PriceLadder relabelled = ladder1600();
        // Changing one ladder price shows that the slip takes the price text as it stands, not a
        // price recomputed from the box.
        relabelled.Lnumber[1] = QStringLiteral("1777");
        s = breakticket(board("01=007"), relabelled, kBoard5);
        QCOMPARE(s.slip_lines[1], QStringLiteral("1777     *     7"));
        QCOMPARE(s.slip_boxes[1], QStringLiteral("01 * 7"));
    }

    void splitFullBoards_data() {
        QTest::addColumn<const BoardKind*>("kind");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");  // the first slips
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("priceLength");  // of slip 1
        QTest::addColumn<int>("boxLength");
        // 99900 / 500 = 199.8, so there are 200 slips and the last holds 99900 - 199 * 500 = 400.
        // For 5 g, 99900 / 250 gives 400 slips, the last holding 150.
        QTest::newRow("10g all 999") << &kBoard10 << "*=999" << 200
                                     << "00/500 (500); 00/499 01/1 (500); 01/500 (500); 01/498 02/2 (500)"
                                     << "99/400 (400)" << 18 << 8;
        QTest::newRow("5g all 999") << &kBoard5 << "*=999" << 400
                                    << "00/250 (250); 00/250 (250); 00/250 (250); 00/249 01/1 (250)"
                                    << "99/150 (150)" << 18 << 8;
        // 100 items of 16 characters plus 99 joins of 4 give 1996; box texts give 100 * 6 + 99 * 2
        // = 798. For 5 g, 50 items per slip give 996 and 398.
        QTest::newRow("10g every box 5") << &kBoard10 << "*=5" << 1 << "" << "" << 1996 << 798;
        QTest::newRow("5g every box 5") << &kBoard5 << "*=5" << 2 << "" << "" << 996 << 398;
    }
    void splitFullBoards() {
        QFETCH(const BoardKind*, kind);
        QFETCH(QString, boxes);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, priceLength);
        QFETCH(int, boxLength);
        const SlipSplit s = breakticket(board(boxes), ladder1600(), *kind);
        QCOMPARE(s.count(), count);
        const QString all = describe(s);
        if (!first.isEmpty())
            QVERIFY2(all.startsWith(first), qPrintable(all.left(200)));
        if (!last.isEmpty())
            QVERIFY2(all.endsWith(last), qPrintable(all.right(200)));
        // Every slip except the last is filled to the cap.
        for (int j = 1; j < s.count(); ++j)
            QCOMPARE(s.slip_quantities[j], kind->slipCap);
        QCOMPARE(s.slip_lines[1].size(), priceLength);
        QCOMPARE(s.slip_boxes[1].size(), boxLength);
    }

    void navigation_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("target");
        // On the 10 x 10 grid, left and right run straight through the indices across row ends,
        // and up and down move by 10. A move off the grid, any other key, or a start outside 0 to
        // 99 gives -1.
        QTest::newRow("right across row end 9") << 9 << kKeyRight << 10;
        QTest::newRow("left across row start 10") << 10 << kKeyLeft << 9;
        QTest::newRow("right 89 to 90") << 89 << kKeyRight << 90;
        QTest::newRow("left 90 to 89") << 90 << kKeyLeft << 89;
        QTest::newRow("left at 0") << 0 << kKeyLeft << -1;
        QTest::newRow("right at 99") << 99 << kKeyRight << -1;
        QTest::newRow("up in top row") << 5 << kKeyUp << -1;
        QTest::newRow("up at 0") << 0 << kKeyUp << -1;
        QTest::newRow("up at 9") << 9 << kKeyUp << -1;
        QTest::newRow("up at 10") << 10 << kKeyUp << 0;
        QTest::newRow("down in bottom row") << 95 << kKeyDown << -1;
        QTest::newRow("down at 90") << 90 << kKeyDown << -1;
        QTest::newRow("down at 89") << 89 << kKeyDown << 99;
        QTest::newRow("up 95") << 95 << kKeyUp << 85;
        QTest::newRow("down 5") << 5 << kKeyDown << 15;
        QTest::newRow("down 9") << 9 << kKeyDown << 19;
        QTest::newRow("up 55") << 55 << kKeyUp << 45;
        QTest::newRow("down 55") << 55 << kKeyDown << 65;
        QTest::newRow("right 3") << 3 << kKeyRight << 4;
        QTest::newRow("right 98") << 98 << kKeyRight << 99;
        QTest::newRow("left 1") << 1 << kKeyLeft << 0;
        QTest::newRow("enter") << 40 << 13 << -1;
        QTest::newRow("tab") << 40 << 9 << -1;
        QTest::newRow("digit") << 40 << 48 << -1;
        QTest::newRow("index below range") << -1 << kKeyRight << -1;
        QTest::newRow("index above range") << 100 << kKeyLeft << -1;
    }
    void navigation() {
        QFETCH(int, index);
        QFETCH(int, key);
        QFETCH(int, target);
        QCOMPARE(keydown000(index, key), target);
    }

    void rowFill_data() {
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("header");
        QTest::addColumn<QString>("row");  // texts of the affected row, "-" for no change
        // Headers 10 to 19 act on rows 0 to 9. The first box in the row with a nonzero quantity
        // gives its text, unchanged, to every box in the row.
        QTest::newRow("first filled wins") << "30=,31=0,32=25,33=40" << 13 << "25";
        QTest::newRow("text copied unchanged") << "31=0,32=007,33=5" << 13 << "007";
        QTest::newRow("blank and letters are not filled") << "30= ,31=x,32=3" << 13 << "3";
        // 0.5 rounds to 0, so it does not count as filled, and 8 is copied.
        QTest::newRow("half rounds to nothing") << "30=0.5,31=8" << 13 << "8";
        QTest::newRow("row all zero") << "30=0,31=,32=00" << 13 << "-";
        QTest::newRow("price header") << "20=5" << 2 << "-";
        QTest::newRow("top row") << "09=4" << 10 << "4";
        QTest::newRow("bottom row") << "90=6" << 19 << "6";
        QTest::newRow("outside headers") << "00=4" << 20 << "-";
        QTest::newRow("negative header") << "00=4" << -1 << "-";
    }
    void rowFill() {
        QFETCH(QString, boxes);
        QFETCH(int, header);
        QFETCH(QString, row);
        const BoxTexts before = board(boxes);
        const auto after = lblpriceFill(before, header);
        if (row == u"-") {
            QVERIFY(!after);
            return;
        }
        QVERIFY(after);
        // Boxes outside the row must keep their texts.
        const int r = header - 10;
        for (int k = 0; k < 100; ++k)
            QCOMPARE((*after)[k], k / 10 == r ? row : before[k]);
    }

    void columnFill_data() {
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("column");
        // The label's last digit picks the column. The value is written as its whole-number text,
        // so "007" becomes "7".
        QTest::newRow("label 47 acts on column 7") << "17=007,27=5" << 47 << "7";
        QTest::newRow("label 7 the same") << "17=007,27=5" << 7 << "7";
        QTest::newRow("number without zeros") << "27=050" << 97 << "50";
        QTest::newRow("first filled wins") << "13=2,23=900" << 3 << "2";
        QTest::newRow("column 0") << "90=12" << 0 << "12";
        QTest::newRow("huge value written exactly") << "09=123456789012345678901" << 99
                                                    << "123456789012345678901";
        // 2.5 rounds to even, giving 2.
        QTest::newRow("half to even") << "04=2.5,14=9" << 4 << "2";
        QTest::newRow("column all empty") << "05=0,15=" << 5 << "-";
        QTest::newRow("label outside") << "00=1" << 100 << "-";
        QTest::newRow("label negative") << "00=1" << -1 << "-";
    }
    void columnFill() {
        QFETCH(QString, boxes);
        QFETCH(int, label);
        QFETCH(QString, column);
        const BoxTexts before = board(boxes);
        const auto after = LnumberFill(before, label);
        if (column == u"-") {
            QVERIFY(!after);
            return;
        }
        QVERIFY(after);
        for (int k = 0; k < 100; ++k)
            QCOMPARE((*after)[k], k % 10 == label % 10 ? column : before[k]);
    }

    void entryFilter_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("passes");
        // Only backspace, tab and the ASCII digits pass.
        QTest::newRow("backspace") << 8 << true;
        QTest::newRow("tab") << 9 << true;
        QTest::newRow("0") << int('0') << true;
        QTest::newRow("9") << int('9') << true;
        QTest::newRow("blank") << int(' ') << false;
        QTest::newRow("minus") << int('-') << false;
        QTest::newRow("point") << int('.') << false;
        QTest::newRow("letter") << int('a') << false;
        QTest::newRow("enter") << 13 << false;
        QTest::newRow("ctrl-v character") << 22 << false;
        QTest::newRow("arabic-indic digit") << 0x0661 << false;
    }
    void entryFilter() {
        QFETCH(int, code);
        QFETCH(bool, passes);
        QCOMPARE(boxAcceptsCharacter(char16_t(code)), passes);
    }

    void lockRule_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("locked");
        // Only Ctrl+V with neither Shift nor Alt locks the box.
        QTest::newRow("ctrl+v") << 86 << false << true << false << true;
        QTest::newRow("ctrl+shift+v") << 86 << true << true << false << false;
        QTest::newRow("ctrl+alt+v") << 86 << false << true << true << false;
        QTest::newRow("v") << 86 << false << false << false << false;
        QTest::newRow("ctrl+c") << 67 << false << true << false << false;
        QTest::newRow("digit") << 49 << false << false << false << false;
    }
    void lockRule() {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(bool, ctrl);
        QFETCH(bool, alt);
        QFETCH(bool, locked);
        QCOMPARE(boxLockedAfterKeyDown(key, shift, ctrl, alt), locked);
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(BoardLogicTest)
#include "test_board_logic.moc"
