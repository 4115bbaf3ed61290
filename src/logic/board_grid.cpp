/*
 * Computes focus moves and quick fills on the 100-box grid from plain texts, without touching any
 * widget. keydown000 maps an arrow key to a neighbouring box index. Both fills share fillLine,
 * which copies one box's text over a whole row or column in a fresh copy of the texts.
 */
#include "board_grid.h"

namespace boardlogic {

int keydown000(int index, int keyCode) {
    if (index < 0 || index > 99)
        return -1;
    switch (keyCode) {
    case kKeyLeft:
        return index >= 1 ? index - 1 : -1;
    case kKeyUp:
        return index >= 10 ? index - 10 : -1;
    case kKeyRight:
        // Box 99 cannot move right, while box 9 moves right to box 10, the first box of the next
        // row.
        return index <= 98 ? index + 1 : -1;
    case kKeyDown:
        return index <= 89 ? index + 10 : -1;
    default:
        return -1;
    }
}

namespace {

// Fills the ten boxes first, first + step, ... from the first filled one.
std::optional<BoxTexts> fillLine(const BoxTexts& card122, int first, int step, bool asWhole) {
    for (int i = 0; i < 10; ++i) {
        // The row fill starts at (index - 10) * 10 with step 1, so header 13 covers boxes 30 to
        // 39. The column fill starts at index mod 10 with step 10, so 47 covers boxes 7, 17, ...,
        // 97.
        const QString& source = card122[static_cast<std::size_t>(first + i * step)];
        if (boxQuantity(source) <= 0)
            continue;
        const QString text = asWhole ? boxWholeText(source) : source;
        BoxTexts out = card122;
        for (int m = 0; m < 10; ++m)
            out[static_cast<std::size_t>(first + m * step)] = text;
        return out;
    }
    return std::nullopt;
}

} // namespace

std::optional<BoxTexts> lblpriceFill(const BoxTexts& card122, int index) {
    if (index < 10 || index > 19)
        return std::nullopt;
    return fillLine(card122, (index - 10) * 10, 1, false);
}

std::optional<BoxTexts> LnumberFill(const BoxTexts& card122, int index) {
    if (index < 0 || index > 99)
        return std::nullopt;
    return fillLine(card122, index % 10, 10, true);
}

} // namespace boardlogic
