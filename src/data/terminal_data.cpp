/*
 * Holds every statement the screens run and routes each to one of three connections. The directory
 * database supplies the connection row. The local file holds the terminal's setting, main balance
 * and results. The operational server holds client, login, news and price rows. Each function
 * fetches its connection reference from dataconnection at the moment of the call and passes values
 * as positional parameters. Functions return rows from query, while counts from execute and output
 * values from call are discarded.
 */
#include "terminal_data.h"
#include "dataconnection.h"

namespace terminal_data {

using data::Param;
using dataconnection::directoryConnection;
using dataconnection::localConnection;
using dataconnection::serverConnection;

// Only the procedure's rows are kept; any output values in the CallResult are dropped.
data::Recordset dbCon() {
    return directoryConnection()
        .call(QStringLiteral("db_con"), {Param::text(QStringLiteral("@db_name"), QStringLiteral("kestrel"), 20)})
        .rows;
}

data::Recordset settingPanid() { return localConnection().query(QStringLiteral("SELECT panid FROM setting")); }

data::Recordset settingTerminalId() {
    return localConnection().query(QStringLiteral("SELECT idprefix, id FROM setting"));
}

// The list must hold five values in the column order of the INSERT, and they are stored as given.
void replaceSetting(const QVariantList& scrambledValues) {
    // A terminal holds one identity: a row left by an enrolment that failed
    // after writing it is replaced.
    localConnection().execute(QStringLiteral("DELETE FROM setting"));
    localConnection().execute(
        QStringLiteral("INSERT INTO setting (brand_name, panid, idprefix, id, outlet_name) VALUES (?, ?, ?, ?, ?)"),
        scrambledValues);
}

void clearSetting() { localConnection().execute(QStringLiteral("DELETE FROM setting")); }

void setMainBalance(const QString& amountText) {
    // No WHERE clause, so every mainbal row gets the amount, which is passed as text.
    localConnection().execute(QStringLiteral("UPDATE mainbal SET balance = ?"), {amountText});
}

// Rows come newest draw first, so row 0 is the latest result, and an empty set means none is
// declared today.
data::Recordset lastResult(const QDate& today, const QString& gameType, int weight) {
    return localConnection().query(
        QStringLiteral("SELECT DRAW_NO, DRAW_TIME, SPRICE, RESULT FROM result_details "
                       "WHERE RDATE = ? AND GAME_TYPE = ? AND WEIGHT = ? ORDER BY DRAW_NO DESC"),
        {today, gameType, weight});
}

data::Recordset serverVersion() { return serverConnection().query(QStringLiteral("SELECT vers, umethod FROM ver")); }

data::Recordset clientForLogin(const QString& panid) {
    return serverConnection().query(
        QStringLiteral("SELECT amount, climit, status, PASS, PASS1, panid, stockistid, stockist, claim_limit, "
                       "bopt, clientid FROM client_info WHERE panid = ?"),
        {panid});
}

data::Recordset clientForEnrolment(const QString& clientid) {
    return serverConnection().query(
        QStringLiteral("SELECT panid, PASS, PASS1, idprefix FROM client_info WHERE clientid = ?"), {clientid});
}

data::Recordset clientBalance(const QString& clientid) {
    return serverConnection().query(QStringLiteral("SELECT amount FROM client_info WHERE clientid = ?"), {clientid});
}

void setLastLogin(const QString& when, const QString& panid) {
    serverConnection().execute(QStringLiteral("UPDATE client_info SET last_login = ? WHERE panid = ?"), {when, panid});
}

// The client id is matched against the rid column.
data::Recordset saleAllowed(const QString& clientid) {
    return serverConnection().query(QStringLiteral("SELECT sale_5gm, sale_10gm FROM sale_allow_id WHERE rid = ?"),
                                    {clientid});
}

data::Recordset news() { return serverConnection().query(QStringLiteral("SELECT news FROM newsnotes")); }

// The call's result, including both output values, is discarded, so failure shows only as a thrown
// error.
void loginOnOff(const QString& loginId, const QString& type) {
    serverConnection().call(QStringLiteral("TER_ON_OFF_ID"),
                            {Param::text(QStringLiteral("@loginid"), loginId, 20),
                             Param::text(QStringLiteral("@type"), type, 10),
                             Param::outText(QStringLiteral("@spid"), 10), Param::outText(QStringLiteral("@hostid"), 10)});
}

data::Recordset maintenancePasswords() {
    return serverConnection().query(QStringLiteral("SELECT epass, epass1 FROM EPASSWORD"));
}

// Ordered by sl descending, so row 0 holds the latest price pair entered for that date.
data::Recordset openPrices(const QString& serverDate) {
    return serverConnection().query(
        QStringLiteral("SELECT openprice10, openprice5 FROM product_tab WHERE pdate = ? ORDER BY sl DESC"),
        {serverDate});
}

// Marks every loginlog row whose lid equals this panid, not only the latest one.
void writeLogout(const QString& when, const QString& panid) {
    serverConnection().execute(QStringLiteral("UPDATE loginlog SET logouttime = ?, logyn = ? WHERE lid = ?"),
                               {when, QStringLiteral("N"), panid});
}

} // namespace terminal_data
