#pragma once
// The scrambler of the terminal's stored identity: each character's code in
// the single-byte (Latin-1) code page is combined with one key byte by
// exclusive-or. The same call with the same key scrambles and unscrambles.
#include <QString>

namespace calculation {

// Characters outside the single-byte code page become '?' first, as the
// conversion to the code page does.
QString ScrambleText(const QString& text, unsigned char key);

} // namespace calculation
