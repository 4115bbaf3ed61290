#pragma once
// The price ladder: the 100 offer prices of a board from the day's open price,
// and the checks a booking must pass before anything is sent.
#include "board_values.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace boardlogic {

// The ladder holds whole prices from 0 to 32,767.
inline constexpr std::int64_t kLadderLowestOpenPrice = 99;
inline constexpr std::int64_t kLadderHighestOpenPrice = 32767;

struct PriceLadder {
    QString openprice;                 // the open price text, unchanged
    std::optional<std::int64_t> open;  // its whole value P, when it is a number
    QString opmarketpr;                // P with two decimals; empty when not a number
    std::array<QString, 100> Lnumber;  // box k's price; all empty without a ladder

    // A ladder exists for 99 <= P <= 32,767: P, P - 1, ..., P - 99, each on
    // the box of its last two digits.
    bool valid() const { return !Lnumber[0].isEmpty(); }
};

PriceLadder priceLadder(const QString& openPriceText);

// Largest coin count a booking may carry: the server takes counts as signed
// 32-bit integers.
inline constexpr std::int64_t kMostCoinsPerBooking = 2147483647;

// The board's own refusal of a booking, checked after the booking run's
// "at least one coin" check and before anything is sent: no ladder, or more
// coins than the server can take. Empty when the booking may go on.
QString bookingRefusal(const PriceLadder& ladder, std::int64_t totalCoins);

} // namespace boardlogic
