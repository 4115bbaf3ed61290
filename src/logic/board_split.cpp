/*
 * Cuts a board's coins into slips in box order, building one running slip at a time. The append
 * lambda adds a matching price item and box item for a run of one box's coins. When a box's coins
 * would pass the cap, the part that fits closes the current slip, and the rest carries into a new
 * slip.
 */
#include "board_split.h"

#include "board_texts.h"
#include "platform/failure.h"

namespace boardlogic {

SlipSplit breakticket(const BoxTexts& card122, const PriceLadder& ladder, const BoardKind& kind) {
    if (!ladder.valid())
        throw kestrel::Failure(kestrel::failure::InvalidUseOfNull, texts::kNoPriceLadder);
    if (boardTotals(card122).coins > kMostCoinsPerBooking)
        throw kestrel::Failure(kestrel::failure::Overflow, texts::kBookingTooLarge);

    const std::int64_t cap = kind.slipCap;
    SlipSplit split;
    // Index 0 is a placeholder so that slip j sits at index j. Slip 1's slot exists before the
    // loop, so a board without coins still returns one empty slip.
    split.slip_lines = QStringList{QString(), QString()};
    split.slip_boxes = QStringList{QString(), QString()};
    split.slip_quantities = QList<std::int64_t>{0, 0};

    qsizetype j = 1;
    std::int64_t b = 0;  // coins in the current slip
    QString prices;
    QString boxes;
    auto append = [&](int k, std::int64_t q) {
        const QString quantity = QString::number(q);
        if (!prices.isEmpty()) {
            prices += kPriceItemSeparator;
            boxes += kBoxItemSeparator;
        }
        prices += ladder.Lnumber[static_cast<std::size_t>(k)] + kPriceItemMark + quantity;
        boxes += QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')) + kBoxItemMark + quantity;
    };

    for (int k = 0; k < 100; ++k) {
        std::int64_t d = boxQuantity(card122[static_cast<std::size_t>(k)]);
        while (d > 0) {
            if (b + d <= cap) {
                append(k, d);
                b += d;
                d = 0;
            } else {
                // Example with cap 500, b = 450 and a box of 120 coins: f = 50 closes the slip at
                // 500 coins, then the remaining d = 70 goes into the next slip.
                const std::int64_t f = cap - b;
                // f is 0 when the previous box filled the slip exactly, so the slip closes without
                // adding a zero-coin item.
                if (f > 0)
                    append(k, f);
                split.slip_lines[j] = prices;
                split.slip_boxes[j] = boxes;
                split.slip_quantities[j] = cap;
                ++j;
                split.slip_lines.append(QString());
                split.slip_boxes.append(QString());
                split.slip_quantities.append(0);
                prices.clear();
                boxes.clear();
                b = 0;
                d -= f;
            }
        }
    }
    // The last, partly filled slip is written with its own count b rather than the cap.
    if (!prices.isEmpty()) {
        split.slip_lines[j] = prices;
        split.slip_boxes[j] = boxes;
        split.slip_quantities[j] = b;
    }
    return split;
}

} // namespace boardlogic
