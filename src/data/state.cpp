#include "state.h"

namespace state {

LoginValues& login() {
    static LoginValues v;
    return v;
}

} // namespace state
