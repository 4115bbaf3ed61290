#pragma once
// Values that outlive the windows: written by one screen, read by others.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace state {

// Written at login, read everywhere.
struct LoginValues {
    QString clientid;
    QString panid;
    QString stockistid;
    QString stockist;
    double amount = 0;      // dealer balance
    double claim_limit = 0; // order balance
    QString sale_5gm;       // "y" when the 5-gram board may sell
    QString sale_10gm;      // "y" when the 10-gram board may sell
    QString bopt;           // claims allowed
    QString news;
};

LoginValues& login();

// The purchase figures of a scanned slip, for the purchase window.
struct DeliveryFigures {
    qint32 ddno = 0;
    qint32 playqty = 0;
    double soldprice = 0, payback = 0, net = 0, cgst = 0, sgst = 0, total = 0;
};

// Written by the sale screen (and the card scan), read by the other windows.
struct SaleValues {
    QString idprefix;        // the trimmed id prefix of the terminal id
    QString openprice10;     // the day's open prices as the boards take them
    QString openprice5;
    QString client_id;       // the agent's ids, copied at the sale screen's load
    QString stockist_id;
    QString stockist_name;
    QString customer_card_no; // the card of the current sale
    QString market_buy;       // "y" while a market buy waits for its card scan
    DeliveryFigures delivery;
};

SaleValues& sale();

// Written by the sale screen, read by the notice windows: the booking progress
// (0 and 0 outside a booking run) and the server's message text.
struct SaleNotices {
    int current_slip = 0;
    int slip_count = 0;
    QString msg;
};
SaleNotices& notices();

// The draw clock's yes/no values: they last for the whole run of the program
// (closing the sale screen does not reset them).
struct DrawClockFlags {
    bool closebell = false;
    bool result_in10 = false;
    bool result_in5 = false;
    bool day_closed10 = false;
    bool day_closed5 = false;
    bool day_over = false;
};

DrawClockFlags& drawClock();

// The slip split of the board being booked: slip j at index j (1 to n);
// index 0 exists and stays empty. Outside a booking run only index 0 is left.
struct SlipLists {
    QStringList slip_lines;               // SlipPriceList of each slip
    QStringList slip_boxes;               // SlipBoxList of each slip
    QList<std::int64_t> slip_quantities;  // coins of each slip

    SlipLists() { shrink(); }
    int count() const { return static_cast<int>(slip_lines.size()) - 1; }
    // Back to index 0 alone.
    void shrink() {
        slip_lines = QStringList{QString()};
        slip_boxes = QStringList{QString()};
        slip_quantities = QList<std::int64_t>{0};
    }
};

SlipLists& slips();

} // namespace state
