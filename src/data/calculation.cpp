/*
 * Keeps the terminal's local day tables in step with the server, and supplies the key that
 * scrambles the stored identity. Each download empties its local table, calls one procedure on the
 * operational connection and inserts the returned rows one at a time, all inside inTransaction on
 * the local connection. DownloadLastBookings also sends the client id held in the login state.
 */
#include "calculation.h"
#include "dataconnection.h"
#include "state.h"

#include "logic/formats.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/network.h"
#include "platform/settings.h"

namespace calculation {

using data::Param;

// Asks only the platform's network service; no server is contacted.
bool IsInternetConnected() { return platform::network().connected(); }

namespace {

// Runs the inserts of a download in one local transaction. A failure part
// way keeps the rows inserted before it (they are committed), then passes on.
template <class Body> void inTransaction(data::LocalConnection& local, Body body) {
    // The transaction covers the DELETE as well as the inserts, so after a failure the table may
    // be left emptied or only partly refilled, because the catch commits rather than rolls back.
    local.begin();
    try {
        body();
    } catch (...) {
        try {
            // Commits whatever went in; a rollback happens only when this commit itself throws.
            local.commit();
        } catch (...) {
            local.rollback();
        }
        // Rethrows the body's original exception; if the rollback also throws, that exception
        // leaves instead.
        throw;
    }
    local.commit();
}

// A null Value becomes a default QVariant, the form this code uses for an SQL NULL parameter.
QVariant orNull(const data::Value& v) { return v.isNull() ? QVariant() : v.variant(); }

QVariant trimmedOrNull(const data::Value& v) {
    return v.isNull() ? QVariant() : QVariant(v.textOrEmpty().trimmed());
}

QVariant dateOrNull(const data::Value& v) {
    if (v.isNull()) return {};
    return QVariant(v.toDate());
}

} // namespace

// Calls TERGET_RESULT with the literal text today as @Qdate, and stamps every row's RDATE with the
// program clock's date rather than a date from the server.
void DownloadResults() {
    auto& local = dataconnection::localConnection();
    inTransaction(local, [&] {
        local.execute(QStringLiteral("DELETE FROM result_details"));
        const data::CallResult r = dataconnection::serverConnection().call(
            QStringLiteral("TERGET_RESULT"), {Param::text(QStringLiteral("@Qdate"), QStringLiteral("today"), 20)});
        const data::Recordset& rows = r.rows;
        const QDate today = platform::clock().today();
        // Column positions are looked up by name once per call, so the server may return its
        // columns in any order.
        const int cDraw = rows.columnIndex("draw_no"), cWeight = rows.columnIndex("weight"),
                  cGame = rows.columnIndex("game_type"), cResult = rows.columnIndex("result"),
                  cPrice = rows.columnIndex("sprice"), cTime = rows.columnIndex("draw_time"),
                  cBonus = rows.columnIndex("bonus");
        for (int i = 0; i < rows.size(); ++i) {
            auto col = [&](int c) -> const data::Value& { return rows.value(i, c); };
            // The eight values follow the order of the column list; only the result text is
            // trimmed, so " 12 " is stored as "12".
            local.execute(QStringLiteral("INSERT INTO result_details (DRAW_NO, RDATE, WEIGHT, GAME_TYPE, RESULT, "
                                         "SPRICE, DRAW_TIME, BONUS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {orNull(col(cDraw)), today, orNull(col(cWeight)), orNull(col(cGame)),
                           trimmedOrNull(col(cResult)), orNull(col(cPrice)), orNull(col(cTime)),
                           orNull(col(cBonus))});
        }
    });
}

void DownloadLastBookings() {
    auto& local = dataconnection::localConnection();
    inTransaction(local, [&] {
        local.execute(QStringLiteral("DELETE FROM lastten"));
        // @tdate is today's date in the server's format and @rid is the logged-in client id; the
        // @emsg output is declared for the procedure, but its value is not read here.
        const data::CallResult r = dataconnection::serverConnection().call(
            QStringLiteral("TER_BARCODE_LOAD"),
            {Param::text(QStringLiteral("@tdate"), formats::serverDate(platform::clock().today()), 10),
             Param::text(QStringLiteral("@rid"), state::login().clientid, 10),
             Param::outText(QStringLiteral("@emsg"), 50)});
        const data::Recordset& rows = r.rows;
        // names[k] feeds placeholder k of the insert below, so this list, the count 14 and the
        // insert's column list must keep the same order and length.
        static const char* names[] = {"CARD_NUMBER", "TDATE", "BARCODE", "dr_no", "dtime", "gametype", "weight",
                                      "TPLAYED", "tq", "tamt", "WINAMT", "sp", "WYN", "status"};
        int cols[14];
        for (int k = 0; k < 14; ++k) cols[k] = rows.columnIndex(QString::fromLatin1(names[k]));
        for (int i = 0; i < rows.size(); ++i) {
            auto col = [&](int k) -> const data::Value& { return rows.value(i, cols[k]); };
            local.execute(QStringLiteral("INSERT INTO lastten (CARDNO, TDATE, BARCODE, DRAWNO, DTIME, GTYPE, WEIGHT, "
                                         "PLAYDETAILS, TQ, TAMT, WINAMT, SOLDPRICE, WIN, STATUS) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {orNull(col(0)), dateOrNull(col(1)), orNull(col(2)), orNull(col(3)), orNull(col(4)),
                           orNull(col(5)), orNull(col(6)), orNull(col(7)), orNull(col(8)), orNull(col(9)),
                           orNull(col(10)), orNull(col(11)), orNull(col(12)), orNull(col(13))});
        }
    });
}

// The key comes from the setting local/scramble_key, or 23 when it is unset; a value outside 0 to
// 255, such as 300 or -1, fails with Overflow instead of being cut down to a byte.
unsigned char identityKey() {
    const int key = platform::settings().intValue(QStringLiteral("local/scramble_key"), 23);
    if (key < 0 || key > 255)
        throw kestrel::Failure(kestrel::failure::Overflow, QStringLiteral("local/scramble_key must be 0 to 255"));
    return static_cast<unsigned char>(key);
}

// Reads the setting on every call, so a changed key applies from the next scramble.
QString ScrambleIdentity(const QString& text) { return ScrambleText(text, identityKey()); }

} // namespace calculation
