/*
 * Checks the byte-wide XOR text scramble and the date, time, money and number helpers against
 * fixed expected strings. The scramble rows each go through one pass and back again, while the
 * formats rows hold strings already computed while the data was built, so the test slot only
 * compares them.
 */
#include "logic/formats.h"
#include "logic/scramble.h"

#include <QtTest>

class LogicTest : public QObject {
    Q_OBJECT
private slots:
    void scramble_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::newRow("empty") << QString() << 23;
        QTest::newRow("pan") << QStringLiteral("ABCDE1234F") << 23;
        QTest::newRow("outlet with blanks") << QStringLiteral(" Main Road, Shop 4 ") << 23;
        // A character equal to the key scrambles to code 0, so the result has to keep an embedded
        // zero without getting shorter.
        QTest::newRow("char equal to key") << QString(QChar(23)) + "x" << 23;
        QTest::newRow("high codes") << QString::fromLatin1("\xe9\xff\x80") << 0xA5;
        QTest::newRow("key zero") << QStringLiteral("abc") << 0;
    }
    void scramble() {
        QFETCH(QString, text);
        QFETCH(int, key);
        // The key is a single byte; every row's key fits without being cut.
        const auto k = static_cast<unsigned char>(key);
        const QString once = calculation::ScrambleText(text, k);
        QCOMPARE(once.size(), text.size());
        // XOR is its own inverse, so scrambling twice with the same key gives back the text.
        QCOMPARE(calculation::ScrambleText(once, k), text);
        for (int i = 0; i < text.size(); ++i) {
            // Each output unit stays within the single-byte range.
            QVERIFY(once[i].unicode() <= 0xFF);
            QCOMPARE(once[i].unicode(), static_cast<char16_t>(text[i].unicode() ^ k));
        }
    }
    void scrambleKeyCharBecomesZero() {
        const QString out = calculation::ScrambleText(QString(QChar(0x5A)), 0x5A);
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].unicode(), char16_t(0));
    }
    void scrambleOutsideCodePageIsQuestionMark() {
        // U+20AC is not in the single-byte page: it becomes '?' before the key.
        QCOMPARE(calculation::ScrambleText(QStringLiteral("\u20ac"), 0), QStringLiteral("?"));
    }

    void formats_data() {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        // 15:04:09 checks the PM form, and 00:04:09 must show its hour as 12, not 00.
        const QDateTime pm(QDate(2026, 3, 7), QTime(15, 4, 9));
        const QDateTime am(QDate(2026, 3, 7), QTime(0, 4, 9));
        QTest::newRow("server date") << formats::serverDate(pm.date()) << "2026/03/07";
        QTest::newRow("server date-time pm") << formats::serverDateTime(pm) << "2026/03/07 03:04:09 PM";
        QTest::newRow("server date-time midnight") << formats::serverDateTime(am) << "2026/03/07 12:04:09 AM";
        QTest::newRow("screen date") << formats::screenDate(pm.date()) << "07/03/2026";
        QTest::newRow("screen time") << formats::screenTime(pm.time()) << "03:04:09 PM";
        QTest::newRow("draw time") << formats::drawTime(QTime(10, 5, 0)) << "10:05:00 AM";
        // drawTime drops the hour's leading zero, unlike screenTime and backupTime.
        QTest::newRow("draw time one-digit hour") << formats::drawTime(QTime(13, 5, 0)) << "1:05:00 PM";
        QTest::newRow("backup date") << formats::backupDate(pm.date()) << "07, Mar, 2026";
        QTest::newRow("backup time") << formats::backupTime(pm.time()) << "03:04:09 PM";
        QTest::newRow("money") << formats::money(12.5) << "12.50";
        QTest::newRow("money negative") << formats::money(-3) << "-3.00";
        // leadingNumber skips leading blanks, reads an optional sign and digits and stops at the
        // first other character, giving 0 when no digit comes; 'g' with 12 digits prints the value
        // without trailing zeros.
        auto num = [](const char* t) { return QString::number(formats::leadingNumber(QString::fromLatin1(t)), 'g', 12); };
        QTest::newRow("val plain") << num("1234.5") << "1234.5";
        QTest::newRow("val blanks and tail") << num("  -12.25abc") << "-12.25";
        QTest::newRow("val not a number") << num("abc12") << "0";
        QTest::newRow("val empty") << num("") << "0";
        QTest::newRow("val sign only") << num("-") << "0";
        // Parsing stops at the second point, which leaves 1.2.
        QTest::newRow("val second point stops") << num("1.2.3") << "1.2";
        // 2.675 is stored in binary just below the half, yet round2 must still give 2.68, and
        // -1.005 goes away from zero to -1.01.
        QTest::newRow("round2 half up") << QString::number(formats::round2(2.675), 'f', 2) << "2.68";
        QTest::newRow("round2 negative half") << QString::number(formats::round2(-1.005), 'f', 2) << "-1.01";
    }
    void formats() {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }
};

QTEST_GUILESS_MAIN(LogicTest)
#include "test_logic.moc"
