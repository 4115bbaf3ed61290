/*
 * Builds a PriceLadder from the open price text and decides whether a booking may go on.
 * bookingRefusal relies only on the ladder's valid() and the coin total.
 */
#include "board_ladder.h"

#include "board_texts.h"

namespace boardlogic {

PriceLadder priceLadder(const QString& openPriceText) {
    PriceLadder ladder;
    ladder.openprice = openPriceText;
    ladder.open = wholeNumberOfText(openPriceText);
    if (!ladder.open)
        return ladder;
    const std::int64_t p = *ladder.open;
    ladder.opmarketpr = QString::number(p) + QStringLiteral(".00");
    if (p < kLadderLowestOpenPrice || p > kLadderHighestOpenPrice)
        return ladder;
    // Price P - i goes on box (P - i) mod 100. For P = 250, box 50 gets 250, box 49 gets 249, and
    // box 51 gets 151.
    for (std::int64_t price = p; price > p - 100; --price)
        ladder.Lnumber[static_cast<std::size_t>(price % 100)] = QString::number(price);
    return ladder;
}

QString bookingRefusal(const PriceLadder& ladder, std::int64_t totalCoins) {
    if (!ladder.valid())
        return texts::kNoPriceLadder;
    if (totalCoins > kMostCoinsPerBooking)
        return texts::kBookingTooLarge;
    return {};
}

} // namespace boardlogic
