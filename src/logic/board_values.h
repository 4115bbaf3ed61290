#pragma once
// Reading the quantity boxes card122(0..99): the one value rule that the
// totals, the slip split and the quick fills all use, so that they agree.
//
// A box's text is read as the decimal number it begins with: leading blanks
// skipped, an optional sign, digits with an optional decimal fraction. An
// empty text, or one that does not begin with a number, reads 0. The box's
// whole quantity is that number brought to the nearest whole number, a half
// going to the even neighbour, taken without its sign (the board rewrites a
// negative box to its absolute value as soon as it changes).
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace boardlogic {

using BoxTexts = std::array<QString, 100>;

// No box counts more than this many coins: far above anything a booking may
// carry, and 100 boxes of it still add up exactly in 64 bits.
inline constexpr std::int64_t kBoxQuantityCeiling = 1'000'000'000'000'000;

// The whole quantity of a box, 0 to kBoxQuantityCeiling.
std::int64_t boxQuantity(const QString& text);

// The whole quantity of a box as plain digits, exact for any length of text
// (no ceiling): what the column fill writes.
QString boxWholeText(const QString& text);

// When the box's value is below 0: the text of its absolute value as a plain
// number (-12 gives 12, -007 gives 7, -1.5 gives 1.5). Otherwise nothing.
std::optional<QString> absoluteBoxText(const QString& text);

// The board's totals: qty (plain digits) and amt (two decimals).
struct BoardTotals {
    std::int64_t coins = 0;
    QString qty;
    QString amt;
};
BoardTotals boardTotals(const BoxTexts& card122);

// Entry rules of a quantity box.
inline constexpr int kBoxMaxLength = 3;    // typed characters
// Key press filter: Backspace and Tab pass, digits pass, all else is dropped.
bool boxAcceptsCharacter(char16_t code);
// Lock rule: a key down of Ctrl+V (key code 86, neither Shift nor Alt) locks
// the box, any other key down unlocks it.
bool boxLockedAfterKeyDown(int keyCode, bool shift, bool ctrl, bool alt);
// A press of the right mouse button locks the box, any other button unlocks it.
inline bool boxLockedAfterMouseDown(bool rightButton) { return rightButton; }

// Open prices: the whole text must be a number (blanks around it allowed);
// its nearest whole value, a half going to the even neighbour. Nothing when
// the text is not a number; values beyond the 64-bit range saturate.
std::optional<std::int64_t> wholeNumberOfText(const QString& text);

} // namespace boardlogic
