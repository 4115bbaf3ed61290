/*
 * Sets up the shared fixture for the server tests. It moves a connection's session clock to a
 * chosen time of day and reads back the date that session sees. It builds login values from the
 * environment, and it wipes and reloads the test rows for one day through the admin connection. It
 * also wraps the booking and card-balance procedures the way the terminal calls them. The order
 * these helpers expect is startSessionAt, then sessionDay, then layDownWorld with that day, so the
 * fixture rows carry the date the session sees.
 */
#include "server_world.h"

#include "platform/failure.h"

#include <QRegularExpression>
#include <cmath>

using data::Param;

namespace serverworld {

// Reads the server's UTC time of day in whole seconds and returns the signed gap to hh:mm, rounded
// to the nearest minute. Example: UTC 08:30 is 30600 s and 10:02 is 36120 s, so (36120 - 30600) /
// 60 = 92 minutes, which is "+01:32".
QString offsetFor(data::ServerConnection& c, int hour, int minute) {
    const int utc = c.query("SELECT TIME_TO_SEC(UTC_TIME()) AS s").value(0, "s").toInt();
    // The loops below shift by whole days to keep the offset between -12:59 and +13:00. For 23:00
    // wanted at UTC 01:00, the raw 1320 minutes becomes -120, which is "-02:00". The session's day
    // then differs from the UTC day.
    int mins = static_cast<int>(std::lround((hour * 3600 + minute * 60 - utc) / 60.0));
    while (mins > 13 * 60) mins -= 24 * 60;
    while (mins < -(12 * 60 + 59)) mins += 24 * 60;
    // Sign and size are split so that hours and minutes are both formatted, zero-padded to two
    // digits, from a non-negative value: -778 minutes gives "-12:58".
    const QChar sign = mins < 0 ? '-' : '+';
    mins = std::abs(mins);
    return QStringLiteral("%1%2:%3").arg(sign).arg(mins / 60, 2, 10, QChar('0')).arg(mins % 60, 2, 10, QChar('0'));
}

// Only this session's time_zone changes. CURRENT_DATE and the other time functions on this
// connection then read hh:mm, and the reading moves on with real time. Other connections and the
// server clock are not affected.
void startSessionAt(data::ServerConnection& c, int hour, int minute) {
    c.execute(QStringLiteral("SET time_zone = '%1'").arg(offsetFor(c, hour, minute)));
}

// Uses the session's zone, so after startSessionAt this is the trading day that session sees,
// which may not be the UTC day.
QString sessionDay(data::ServerConnection& c) {
    return c.query("SELECT DATE_FORMAT(CURRENT_DATE, '%Y/%m/%d') AS d").value(0, "d").text();
}

dataconnection::ConnectionValues operationalValues() {
    using testing::TerminalEnvironment;
    dataconnection::ConnectionValues v;
    v.provider = "SQLOLEDB";
    v.host = "127.0.0.1";
    v.port = TerminalEnvironment::serverValue("KESTREL_SERVER_PORT");
    v.user = TerminalEnvironment::serverValue("KESTREL_OPERATIONAL_USER");
    v.password = TerminalEnvironment::serverValue("KESTREL_OPERATIONAL_PASSWORD");
    v.catalog = TerminalEnvironment::serverValue("KESTREL_OPERATIONAL_CATALOG");
    v.timeout = "5";
    return v;
}

// Copies the operational values so that provider, host, port and timeout match, then replaces only
// the login, password and catalog.
dataconnection::ConnectionValues directoryValues() {
    using testing::TerminalEnvironment;
    dataconnection::ConnectionValues v = operationalValues();
    v.user = TerminalEnvironment::serverValue("KESTREL_DIRECTORY_USER");
    v.password = TerminalEnvironment::serverValue("KESTREL_DIRECTORY_PASSWORD");
    v.catalog = TerminalEnvironment::serverValue("KESTREL_DIRECTORY_CATALOG");
    return v;
}

// Deletes every row keyed by the test prefixes, plus the day's results and prices. trans_items
// goes through its join before trans_details is deleted. It then inserts the fixture. Each insert
// follows a delete of the same keys, so running the script twice leaves the same rows. The whole
// script goes to testing::adminExec as one string.
void layDownWorld(const QString& day) {
    QString sql = QStringLiteral(R"(
DELETE i FROM trans_items i JOIN trans_details t ON t.id = i.trans_id WHERE t.client_id LIKE 'TA0%';
DELETE FROM trans_details WHERE client_id LIKE 'TA0%';
DELETE FROM card_ledger WHERE rid LIKE 'TA0%' OR card_no LIKE 'T0000000000000%';
DELETE FROM dealer_ledger WHERE rid LIKE 'TA0%';
DELETE FROM bills WHERE client_id LIKE 'TA0%';
DELETE FROM temp_deposit WHERE rid LIKE 'TA0%';
DELETE FROM deposit_slip WHERE rid LIKE 'TA0%';
DELETE FROM online_trf WHERE rid LIKE 'TA0%';
DELETE FROM loginlog WHERE lid LIKE 'TPAN%';
DELETE FROM sale_allow_id WHERE rid LIKE 'TA0%';
DELETE FROM client_info WHERE clientid LIKE 'TA0%';
DELETE FROM card_details WHERE card_no LIKE 'T0000000000000%';
DELETE FROM result_details WHERE rdate = '@DAY@';
DELETE FROM product_tab WHERE pdate = '@DAY@';
INSERT INTO product_tab (pdate, FSNO, openprice10, openprice5) VALUES ('@DAY@', 1, 1634.00, 817.00);
INSERT INTO client_info (clientid, panid, idprefix, PASS, PASS1, stockistid, stockist, amount, climit, claim_limit,
                         bopt, status, comm_pct) VALUES
  ('TA01', 'TPAN00001A', 'TT', 'CODE000001', NULL, 'TS1', 'Test Stockist', 1000.00, 1000000, 100000, 'y', 'ACTIVE', 10),
  ('TA02', 'TPAN00002B', 'TT', 'CODE000002', NULL, 'TS1', 'Test Stockist', 1000.00, 1000000, 100000, 'y', 'BLOCKED', 10),
  ('TA03', 'TPAN00003C', 'TT', 'CODE000003', NULL, 'TS1', 'Test Stockist', 50.00, 1000000, 100000, 'n', 'ACTIVE', 10),
  ('TA04', 'TPAN00004D', 'TT', 'CODE000004', NULL, 'TS1', 'Test Stockist', 0.00, 1000000, 100, 'y', 'ACTIVE', 10);
INSERT INTO sale_allow_id (rid, sale_5gm, sale_10gm) VALUES
  ('TA01', 'y', 'y'), ('TA02', 'y', 'y'), ('TA03', 'y', 'n'), ('TA04', 'y', 'y');
INSERT INTO card_details (card_no, balance, status) VALUES
  ('T000000000000001', 1000.00, 'ACTIVE'), ('T000000000000002', 3.00, 'ACTIVE'),
  ('T000000000000003', 500.00, 'BLOCKED'), ('T000000000000004', 100000.00, 'ACTIVE'),
  ('T000000000000005', 100.00, 'ACTIVE'),
  ('T000000000000010', 1000.00, 'ACTIVE'), ('T000000000000011', 1000.00, 'ACTIVE'),
  ('T000000000000012', 1000.00, 'ACTIVE'), ('T000000000000013', 1000.00, 'ACTIVE'),
  ('T000000000000014', 1000.00, 'ACTIVE'), ('T000000000000015', 1000.00, 'ACTIVE'),
  ('T000000000000016', 1000.00, 'ACTIVE'), ('T000000000000017', 1000.00, 'ACTIVE');
INSERT INTO deposit_slip (barcode, rid, amount, amount_left, issued_on) VALUES
  ('TDEP000001', 'TA01', 1000.00, 1000.00, '@DAY@'), ('TDEP000002', 'TA04', 300.00, 300.00, '@DAY@'),
  ('TDEP000003', 'TA01', 400.00, 0.00, '@DAY@');
INSERT INTO online_trf (trid, rid, TDATE, ttime, tamt, bank) VALUES
  ('TUTR0001', 'TA01', '@DAY@', '2026-01-01 09:00:00', 500.00, 'Test Bank'),
  ('TUTR0002', 'TA04', '@DAY@', '2026-01-01 09:05:00', 700.00, 'Test Bank');
)");
    // QString::replace edits sql in place, so every @DAY@ marker holds day before the script runs.
    testing::adminExec(sql.replace("@DAY@", day));
}

// Rewrites each "box * coins" item as "price     *     coins". The price is the highest value not
// above openPrice whose last two digits are the box. At 1634, box 05 gives (1634 - 5 + 1000000) %
// 100 = 29, so 1634 - 29 = 1605; box 93 gives 1593.
QString priceListFor(const QString& boxList, int openPrice) {
    QStringList items;
    for (const QString& item : boxList.split(',')) {
        const QStringList parts = item.split('*');
        // An item without exactly one '*' passes through as it is. An empty list splits into one
        // empty item, so the result is empty.
        if (parts.size() != 2) {
            items << item;
            continue;
        }
        const int box = parts[0].trimmed().toInt();
        // In C++ the remainder takes the sign of the dividend, so adding 1000000 keeps the result
        // between 0 and 99 even for a box above openPrice.
        const int price = openPrice - ((openPrice - box + 1000000) % 100);
        items << QStringLiteral("%1     *     %2").arg(price).arg(parts[1].trimmed());
    }
    return items.join(",   ");
}

Booking book(data::ServerConnection& c, const QString& card, const QString& rid, int weight, int dno,
             const QString& boxList, int qty, double amount) {
    // These open prices match the product_tab row that layDownWorld inserts; any weight other than
    // 10 uses 817.
    const int open = weight == 10 ? 1634 : 817;
    const auto r = c.call("TER_buy", {
        Param::text("@cardno", card, 20), Param::text("@rid", rid, 20), Param::text("@sid", "TS1", 20),
        Param::text("@sname", "Test Stockist", 50), Param::text("@playedroom", priceListFor(boxList, open), 8000),
        Param::text("@splayed", QString(), 8000), Param::text("@dplayed", boxList, 8000),
        Param::text("@tplayed", QString(), 8000), Param::integer("@pqty", qty), Param::number("@tamt", amount),
        Param::text("@gametype", "SILVER", 20), Param::number("@dweight", weight), Param::integer("@dno", dno),
        Param::text("@dtime", "10:05:00 AM", 50), Param::number("@gamt", qty), Param::integer("@trno", 1),
        Param::outText("@emsg", 50), Param::outNumber("@rtotalbal"), Param::outText("@printbar", 20),
        Param::outText("@msgon", 10), Param::outText("@msg", 200)});
    Booking b;
    b.emsg = r.out("@emsg").textOrEmpty();
    b.barcode = r.out("@printbar").textOrEmpty();
    b.msgon = r.out("@msgon").textOrEmpty();
    // textOrEmpty cannot tell a null @msg from an empty one, so the null check is kept separately.
    b.msgNull = r.out("@msg").isNull();
    // balance keeps its default of 0 when @rtotalbal comes back null.
    if (!r.out("@rtotalbal").isNull()) b.balance = r.out("@rtotalbal").toDouble();
    return b;
}

// Queries as agent TA01 and throws Failure unless the reply is "ok", so callers may pass only
// cards the procedure accepts.
double cardBalance(data::ServerConnection& c, const QString& card) {
    const auto r = c.call("TER_CARDBAL", {Param::text("@cardno", card, 20), Param::text("@did", "TA01", 10),
                                          Param::outNumber("@cbal"), Param::outText("@emsg", 100)});
    if (r.out("@emsg").textOrEmpty() != "ok")
        throw kestrel::Failure(kestrel::failure::InvalidUseOfNull, "no balance for " + card);
    return r.out("@cbal").toDouble();
}

} // namespace serverworld
