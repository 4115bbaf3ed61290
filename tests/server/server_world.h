#pragma once
// A small world on the reference server for the procedure tests: test agents
// and cards, today's prices, and connections of the terminal's login whose
// session clock is set to a chosen time of the trading day (the server's
// clock and the machine's are left alone).
#include "environment.h"

#include "data/dataconnection.h"
#include "data/odbc.h"

#include <QString>
#include <vector>

namespace serverworld {

// The session time zone at which the server's clock reads hh:mm now.
QString offsetFor(data::ServerConnection& c, int hour, int minute);
// Sets the connection's session clock to hh:mm of the trading day.
void startSessionAt(data::ServerConnection& c, int hour, int minute);
// The session's CURRENT_DATE as "yyyy/mm/dd".
QString sessionDay(data::ServerConnection& c);

// The operational values of the test server (login kterm), and the
// directory login's.
dataconnection::ConnectionValues operationalValues();
dataconnection::ConnectionValues directoryValues();

// Removes what an earlier run left and lays down the test agents
// (TA01 active with both boards, TA02 blocked, TA03 5 grams only without
// claims, TA04 with a small order balance), the cards T...01 to T...05, T...10 to T...17 (1000 each) and
// the day's prices 1634 (10 g) and 817 (5 g).
void layDownWorld(const QString& day);

// The price list the terminal would send for a box list "05 * 3, 17 * 2"
// on a board whose open price is openPrice.
QString priceListFor(const QString& boxList, int openPrice);

struct Booking {
    QString emsg, barcode, msgon;
    double balance = 0;
    bool msgNull = false;
};
Booking book(data::ServerConnection& c, const QString& card, const QString& rid, int weight, int dno,
             const QString& boxList, int qty, double amount);
inline Booking book(data::ServerConnection& c, const QString& card, const QString& rid, int weight, int dno,
                    const QString& boxList, int qty) {
    return book(c, card, rid, weight, dno, boxList, qty, qty);
}

// A card's balance as the terminal reads it (TER_CARDBAL as agent TA01).
double cardBalance(data::ServerConnection& c, const QString& card);

} // namespace serverworld
