/*
 * Parses box texts and open prices by hand as decimal digit strings, so rounding and size limits
 * never pass through floating point. readDecimal takes the number at the start of a text.
 * roundHalfEven turns its magnitude into whole digits, and saturate turns those digits into an
 * integer held at a ceiling. Box readings ignore the sign and any text after the number.
 * wholeNumberOfText allows only blanks after the number and keeps the sign.
 */
#include "board_values.h"

#include <limits>

namespace boardlogic {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A decimal number as text: sign, integer digits without leading zeros
// ("0" when none), fraction digits as written.
struct Decimal {
    bool number = false;
    bool negative = false;
    QString whole = QStringLiteral("0");
    QString fraction;
    qsizetype end = 0;   // index after the number
};

Decimal readDecimal(const QString& text) {
    Decimal d;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        d.negative = text[i] == u'-';
        ++i;
    }
    const qsizetype wholeStart = i;
    while (i < n && isDigit(text[i]))
        ++i;
    QString whole = text.mid(wholeStart, i - wholeStart);
    bool digits = !whole.isEmpty();
    // A dot counts only with digits on at least one side. ".5" reads 0.5 and "7." reads 7, but a
    // lone "." is no number.
    if (i < n && text[i] == u'.') {
        const qsizetype fracStart = i + 1;
        qsizetype j = fracStart;
        while (j < n && isDigit(text[j]))
            ++j;
        if (j > fracStart || digits) {
            d.fraction = text.mid(fracStart, j - fracStart);
            digits = true;
            i = j;
        }
    }
    // Returning a fresh Decimal also drops any sign already read, so "-" or "-x" reads as no
    // number.
    if (!digits)
        return Decimal{};
    qsizetype z = 0;
    // Strips leading zeros but always keeps the last digit: "007" becomes "7" and "000" becomes
    // "0".
    while (z < whole.size() - 1 && whole[z] == u'0')
        ++z;
    whole = whole.mid(z);
    d.number = true;
    d.whole = whole.isEmpty() ? QStringLiteral("0") : whole;
    d.end = i;
    return d;
}

bool allZero(QStringView digits) {
    for (QChar c : digits)
        if (c != u'0')
            return false;
    return true;
}

bool isZero(const Decimal& d) { return d.whole == u"0" && allZero(d.fraction); }

// Add one to a string of decimal digits.
QString increment(QString digits) {
    qsizetype i = digits.size() - 1;
    // Trailing nines turn to zeros with a carry: "199" gives "200", and "99" gives "100" through
    // the prepend.
    while (i >= 0 && digits[i] == u'9') {
        digits[i] = u'0';
        --i;
    }
    if (i < 0)
        digits.prepend(u'1');
    else
        digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

// The magnitude brought to the nearest whole number, a half to the even one.
QString roundHalfEven(const Decimal& d) {
    if (d.fraction.isEmpty())
        return d.whole;
    const QChar first = d.fraction[0];
    bool up = false;
    // Only the first fraction digit and any non-zero digit after it decide the rounding. 2.5 gives
    // 2, 3.5 gives 4, 2.51 gives 3, and 2.49 gives 2.
    if (first > u'5') {
        up = true;
    } else if (first == u'5') {
        const bool moreThanHalf = !allZero(QStringView(d.fraction).mid(1));
        const bool odd = (d.whole.back().unicode() - u'0') % 2 == 1;
        up = moreThanHalf || odd;
    }
    return up ? increment(d.whole) : d.whole;
}

std::int64_t saturate(const QString& digits, std::int64_t ceiling) {
    std::int64_t v = 0;
    for (QChar c : digits) {
        const int digit = c.unicode() - u'0';
        // Stops exactly when v * 10 + digit would exceed the ceiling. With the box ceiling of
        // 10^15, any value of 17 or more digits returns the ceiling.
        if (v > (ceiling - digit) / 10)
            return ceiling;
        v = v * 10 + digit;
    }
    return v;
}

} // namespace

std::int64_t boxQuantity(const QString& text) {
    const Decimal d = readDecimal(text);
    if (!d.number)
        return 0;
    // The sign is dropped and any text after the number is ignored, so "-12" and "12abc" both give
    // 12.
    return saturate(roundHalfEven(d), kBoxQuantityCeiling);
}

QString boxWholeText(const QString& text) {
    const Decimal d = readDecimal(text);
    return d.number ? roundHalfEven(d) : QStringLiteral("0");
}

std::optional<QString> absoluteBoxText(const QString& text) {
    const Decimal d = readDecimal(text);
    // Zero, positive values and non-numbers give nothing. Trailing fraction zeros are removed, so
    // "-1.50" gives "1.5" and "-3.00" gives "3".
    if (!d.number || !d.negative || isZero(d))
        return std::nullopt;
    QString fraction = d.fraction;
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    return fraction.isEmpty() ? d.whole : d.whole + u'.' + fraction;
}

BoardTotals boardTotals(const BoxTexts& card122) {
    BoardTotals t;
    for (const QString& text : card122)
        t.coins += boxQuantity(text);
    t.qty = QString::number(t.coins);
    t.amt = t.qty + QStringLiteral(".00");
    return t;
}

bool boxAcceptsCharacter(char16_t code) {
    // Codes 8 and 9 are the Backspace and Tab characters.
    return code == 8 || code == 9 || (code >= u'0' && code <= u'9');
}

bool boxLockedAfterKeyDown(int keyCode, bool shift, bool ctrl, bool alt) {
    return keyCode == 86 && ctrl && !shift && !alt;
}

std::optional<std::int64_t> wholeNumberOfText(const QString& text) {
    const Decimal d = readDecimal(text);
    if (!d.number)
        return std::nullopt;
    // Only blanks may follow the number, so "12 " is accepted and "12x" gives nothing.
    for (qsizetype i = d.end; i < text.size(); ++i)
        if (!isBlank(text[i]))
            return std::nullopt;
    const std::int64_t magnitude =
        saturate(roundHalfEven(d), std::numeric_limits<std::int64_t>::max());
    // The magnitude is at most the int64 maximum, so its negation always fits.
    return d.negative ? -magnitude : magnitude;
}

} // namespace boardlogic
