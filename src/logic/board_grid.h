#pragma once
// The grid of quantity boxes: box k in row k div 10 and column k mod 10.
// Arrow-key navigation (keydown000) and the row and column quick fills.
#include "board_values.h"

#include <optional>

namespace boardlogic {

// Windows virtual-key codes of the arrow keys, as the key map passes them.
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;

// The box that keydown000 moves the focus to for a key pressed in box
// `index`, or -1 for none (another key, the edge of the grid, or an index
// outside 0 to 99). Left and Right follow the box numbers across row ends;
// Up and Down keep the column; nothing wraps. The shift state plays no part.
int keydown000(int index, int keyCode);

// Row fill, a click on lblprice(index): for a "Quantity" header (10 to 19)
// the text of the first filled box of its row, unchanged, goes into all ten
// boxes of the row. Nothing when the header is another one or no box of the
// row is filled. A box is filled when its whole quantity is above 0.
std::optional<BoxTexts> lblpriceFill(const BoxTexts& card122, int index);

// Column fill, a click on Lnumber(index): the whole quantity of the first
// filled box of column index mod 10, as plain digits, goes into all ten boxes
// of the column. Nothing for an index outside 0 to 99 or an unfilled column.
std::optional<BoxTexts> LnumberFill(const BoxTexts& card122, int index);

} // namespace boardlogic
