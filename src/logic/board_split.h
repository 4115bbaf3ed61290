#pragma once
// The slip split (breakticket): a board's boxes, in box order 00 to 99, cut
// into slips of at most the board's slip cap of coins.
#include "board_kind.h"
#include "board_ladder.h"
#include "board_values.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace boardlogic {

// Item texts of a slip.
// SlipPriceList: price text, "     *     ", quantity; items joined by ",   ".
inline const QString kPriceItemMark = QStringLiteral("     *     ");
inline const QString kPriceItemSeparator = QStringLiteral(",   ");
// SlipBoxList: box number in two digits, " * ", quantity; items joined by ", ".
inline const QString kBoxItemMark = QStringLiteral(" * ");
inline const QString kBoxItemSeparator = QStringLiteral(", ");

// The three slip lists: slip j at index j (1 to n); index 0 stays empty.
struct SlipSplit {
    QStringList slip_lines;          // SlipPriceList of each slip
    QStringList slip_boxes;          // SlipBoxList of each slip
    QList<std::int64_t> slip_quantities;  // coins of each slip

    // n, the number of slips (the highest index).
    int count() const { return static_cast<int>(slip_lines.size()) - 1; }
};

// Splits the boxes with the ladder's price texts. Every slip but the last
// holds exactly the cap; a slip filled to the cap is closed only when the
// next box with coins comes, so no empty slip is left. A board without coins
// gives n = 1 with an empty slip 1.
//
// Fails (kestrel::Failure) when the board may not be booked at all: without
// a ladder (InvalidUseOfNull) or with more coins than a booking may carry
// (Overflow); the message is that of bookingRefusal, which callers check first.
SlipSplit breakticket(const BoxTexts& card122, const PriceLadder& ladder, const BoardKind& kind);

} // namespace boardlogic
