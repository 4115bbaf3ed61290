#pragma once
// Messages of the booking boards' own refusals.
#include <QString>

namespace boardlogic::texts {

inline const QString kNoPriceLadder =
    QStringLiteral("Today's Coin Price Is Not Available, Booking Not Allowed!!!");
inline const QString kBookingTooLarge =
    QStringLiteral("Total Quantity Is Too Large To Book!!!");

} // namespace boardlogic::texts
