#pragma once
// The per-board table: the two booking boards are one component and differ
// only in these values.
#include <cstdint>

namespace boardlogic {

struct BoardKind {
    const char* window;         // window name of the board
    int weight;                 // coin weight in grams
    const char* weightText;     // caption of the hidden weight label card1210_mrp
    std::int64_t slipCap;       // most coins on one slip
    int firstDrawSecond;        // closing time of draw 1, seconds after midnight
    int dayEndSecond;           // the board logic of the draw clock runs at or before this second
    int saleCloseSecond;        // the booking run books at or before this second
};

inline constexpr BoardKind kBoard10{"frmdigitm2", 10, "10", 500,
                                    10 * 3600 + 5 * 60,           // 10:05:00
                                    21 * 3600 + 5 * 60 + 10,      // 21:05:10
                                    22 * 3600 + 35 * 60};         // 22:35:00
inline constexpr BoardKind kBoard5{"frmdigitm5", 5, "5", 250,
                                   10 * 3600,                     // 10:00:00
                                   21 * 3600 + 10,                // 21:00:10
                                   22 * 3600 + 30 * 60};          // 22:30:00

} // namespace boardlogic
