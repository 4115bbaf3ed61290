/*
 * Each character's Latin-1 code, or '?' beyond Latin-1, is exclusive-or'ed with the key and masked
 * to one byte.
 */
#include "scramble.h"

namespace calculation {

QString ScrambleText(const QString& text, unsigned char key) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const unsigned code = c.unicode() <= 0xFF ? c.unicode() : '?';
        out.append(QChar(static_cast<char16_t>((code ^ key) & 0xFF)));
    }
    return out;
}

} // namespace calculation
