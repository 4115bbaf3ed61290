/*
 * Each accessor returns a function-local static, created on the first call and shared by every
 * caller for the rest of the run.
 */
#include "state.h"

namespace state {

LoginValues& login() {
    static LoginValues v;
    return v;
}

SaleValues& sale() {
    static SaleValues v;
    return v;
}

DrawClockFlags& drawClock() {
    static DrawClockFlags v;
    return v;
}

SlipLists& slips() {
    static SlipLists v;
    return v;
}

SaleNotices& notices() {
    static SaleNotices v;
    return v;
}

} // namespace state
