/*
 * Tests the kiosk card reader input, which gathers timed keystrokes into a scan of a site's fixed
 * length and reports each key as collecting, accepted, refused or dropped. Keystrokes are built by
 * run as characters at fixed millisecond steps from one base time. keyTimings replays them through
 * feed, turns each result into a one-character code and compares the codes, the accepted scans and
 * the refusal messages with each row. The other slots check the site constants, that the reader is
 * emptied before the accept action runs even when that action feeds more keys, and that reset
 * discards partial input.
 */
#include "logic/card_reader.h"

#include <QtTest>

using calculation::CardReaderInput;
using calculation::CardReaderSite;
namespace sites = calculation::card_sites;

namespace {

struct Key {
    QChar ch;
    // This field is the key's offset from base and may be negative to model a clock set back.
    qint64 ms; // milliseconds after 10:02:00.000
};
using Keys = QList<Key>;

// base falls exactly on a second boundary, so offsets 0 to 999 lie in one second and 1000 starts
// the next.
const QDateTime base(QDate(2026, 12, 15), QTime(10, 2, 0), Qt::UTC);

// The characters of text, the first at startMs and then one every stepMs.
Keys run(const QString& text, qint64 startMs, qint64 stepMs) {
    Keys keys;
    // For example, run("AB", 100, 20) gives A at 100 and B at 120. Sequences joined with + model
    // separate scans.
    for (qsizetype i = 0; i < text.size(); ++i) keys.append({text[i], startMs + i * stepMs});
    return keys;
}

CardReaderSite siteNamed(const QString& name) {
    if (name == "login") return sites::loginCard();
    if (name == "customer") return sites::customerCard();
    if (name == "balance") return sites::cardBalance();
    // Any name other than the three above falls through to the ledger site.
    return sites::cardLedger();
}

char code(CardReaderInput::Outcome o) {
    switch (o) {
    case CardReaderInput::Outcome::Collecting: return '.';
    case CardReaderInput::Outcome::Accepted: return 'A';
    case CardReaderInput::Outcome::Refused: return 'R';
    case CardReaderInput::Outcome::Dropped: return '-';
    }
    // This is reached only for a value outside the four enumerators.
    return '?';
}

const QString card16 = "4000123412341234";
const QString card16b = "4000999988887777";

} // namespace

// This lets QTest data columns hold a Keys list.
Q_DECLARE_METATYPE(Keys)

class CardReaderTest : public QObject {
    Q_OBJECT
private slots:
    void sitesKeepTheirLengthLimitAndMessage() {
        QCOMPARE(sites::loginCard().length, 10);
        QCOMPARE(sites::loginCard().limitMs, 300);
        QCOMPARE(sites::loginCard().message, QString("Proper Scan your LoginCard!!!"));
        QCOMPARE(sites::customerCard().length, 16);
        QCOMPARE(sites::customerCard().limitMs, 300);
        QCOMPARE(sites::customerCard().message, QString("Proper Scan your Card!!!"));
        QCOMPARE(sites::cardBalance().limitMs, 500);
        QCOMPARE(sites::cardBalance().length, 16);
        QCOMPARE(sites::cardLedger().limitMs, 1);
        QCOMPARE(sites::cardLedger().length, 16);
        QCOMPARE(sites::cardLedger().message, QString("Proper Scan your Card!!!"));
    }

    // Each row: the site, the keys with their times, what each key gives
    // ('.' collecting, 'A' accepted, 'R' refused, '-' dropped) and the scans taken.
    void keyTimings_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("outcomes");
        QTest::addColumn<QStringList>("accepted");

        QTest::newRow("login card within one second")
            << "login" << run("AB12CD34EF", 100, 20) << ".........A" << QStringList{"AB12CD34EF"};
        QTest::newRow("login card in the last moments of a second")
            << "login" << run("AB12CD34EF", 890, 12) << ".........A" << QStringList{"AB12CD34EF"};
        // The keys land at 995 to 1004. The sixth key, at 1000, crosses into the next second and
        // is refused, and the last four are dropped.
        QTest::newRow("crossing into the next second by one millisecond")
            << "login" << run("AB12CD34EF", 995, 1) << ".....R----" << QStringList{};
        QTest::newRow("crossing a second, then a genuine scan")
            << "login" << run("AB12CD34EF", 900, 20) + run("AB12CD34EF", 4100, 20)
            << ".....R----" ".........A" << QStringList{"AB12CD34EF"};
        QTest::newRow("typed by hand: refused once, the rest of the typing dropped")
            << "login" << run("AB12CD34EF", 0, 250) << "....R-----" << QStringList{};
        QTest::newRow("typed by hand, then a genuine scan")
            << "login" << run("AB12CD34EF", 0, 250) + run("AB12CD34EF", 6000, 15)
            << "....R-----" ".........A" << QStringList{"AB12CD34EF"};
        QTest::newRow("two refused scans in a row, then a genuine one")
            << "login" << run("AB12CD34EF", 950, 20) + run("AB12CD34EF", 3980, 20) + run("AB12CD34EF", 7000, 20)
            << "...R------" ".R--------" ".........A" << QStringList{"AB12CD34EF"};
        QTest::newRow("slow but within one second is accepted")
            << "login" << run("AB12CD34EF", 0, 99) << ".........A" << QStringList{"AB12CD34EF"};
        QTest::newRow("Enter counts as a character")
            << "login" << run("AB12CD34E\r", 0, 10) << ".........A" << QStringList{"AB12CD34E\r"};
        QTest::newRow("customer card of 16 within one second")
            << "customer" << run(card16, 0, 30) << "...............A" << QStringList{card16};
        QTest::newRow("ten keys are no customer card")
            << "customer" << run("AB12CD34EF", 0, 10) << ".........." << QStringList{};
        QTest::newRow("fifteen keys wait; the next key in the same second completes the scan")
            << "customer" << run(card16.left(15), 0, 10) + run(card16.right(1), 900, 0) << "...............A"
            << QStringList{card16};
        QTest::newRow("fifteen keys wait; a later scan refuses them and is taken itself")
            << "customer" << run(card16.left(15), 0, 10) + run(card16b, 5000, 10)
            << "..............." "R..............A" << QStringList{card16b};
        QTest::newRow("two cards in a row")
            << "customer" << run(card16, 0, 10) + run(card16b, 2300, 10)
            << "...............A" "...............A" << QStringList{card16, card16b};
        QTest::newRow("card balance: crossing a second is refused though under 500 ms")
            << "balance" << run(card16, 800, 20) << "..........R-----" << QStringList{};
        QTest::newRow("card balance within one second")
            << "balance" << run(card16, 0, 50) << "...............A" << QStringList{card16};
        QTest::newRow("card ledger within one second")
            << "ledger" << run(card16, 0, 60) << "...............A" << QStringList{card16};
        QTest::newRow("card ledger crossing a second")
            << "ledger" << run(card16, 700, 30) << "..........R-----" << QStringList{};
        QTest::newRow("a clock set back during a scan is not refused")
            << "login" << run("AB12C", 500, 10) + run("D34EF", -300, 10) << ".........A" << QStringList{"AB12CD34EF"};
    }

    void keyTimings() {
        QFETCH(QString, site);
        QFETCH(Keys, keys);
        QFETCH(QString, outcomes);
        QFETCH(QStringList, accepted);

        QStringList taken, refusals;
        // The callbacks record each accepted scan and each refusal message, and are checked
        // against the per-key results.
        CardReaderInput reader(
            siteNamed(site), [&](const QString& scan) { taken.append(scan); },
            [&](const QString& message) { refusals.append(message); });
        QString got;
        for (const Key& k : keys) {
            const auto r = reader.feed(k.ch, base.addMSecs(k.ms));
            got += QLatin1Char(code(r.outcome));
            if (r.outcome == CardReaderInput::Outcome::Refused) QCOMPARE(r.message, siteNamed(site).message);
            if (r.outcome == CardReaderInput::Outcome::Accepted) QCOMPARE(r.text, taken.last());
        }
        QCOMPARE(got, outcomes);
        QCOMPARE(taken, accepted);
        // The refusal callback runs exactly once per refused key.
        QCOMPARE(refusals.size(), outcomes.count('R'));
        for (const QString& m : refusals) QCOMPARE(m, siteNamed(site).message);
    }

    void theStateIsEmptyBeforeTheActionRuns() {
        // The login's action may yield to the message loop, and keys typed
        // meanwhile must start a fresh scan.
        QStringList taken;
        // The action needs the reader, so the pointer is set after construction. The lambda only
        // runs inside feedAll.
        CardReaderInput* self = nullptr;
        CardReaderInput reader(sites::loginCard(), [&](const QString& scan) {
            QVERIFY(self->buffer().isEmpty());
            QVERIFY(!self->scanning());
            taken.append(scan);
            // On the first acceptance only, the action feeds a second card from inside itself.
            // That card can only be taken whole because the reader was emptied before the action
            // ran.
            if (taken.size() == 1) self->feedAll("ZZ98765432", base.addMSecs(600));
        });
        self = &reader;
        reader.feedAll("AB12CD34EF", base.addMSecs(100));
        QCOMPARE(taken, (QStringList{"AB12CD34EF", "ZZ98765432"}));
    }

    void resetStartsAfresh() {
        CardReaderInput reader(sites::loginCard());
        // Four keys at the same instant leave a partial buffer for reset to discard.
        reader.feedAll("AB12", base);
        QCOMPARE(reader.buffer(), QString("AB12"));
        reader.reset();
        QVERIFY(!reader.scanning());
        // Three seconds later and without a refusal for the old keys.
        const auto r = reader.feedAll("AB12CD34EF", base.addMSecs(3000));
        QCOMPARE(r.outcome, CardReaderInput::Outcome::Accepted);
        QCOMPARE(r.text, QString("AB12CD34EF"));
    }
};

QTEST_APPLESS_MAIN(CardReaderTest)
#include "test_card_reader.moc"
