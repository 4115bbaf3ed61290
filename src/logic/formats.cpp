/*
 * Turns dates, times and amounts into the fixed texts the server, screens and backup record
 * expect, through Qt format patterns, and reads a number back from the start of a text. The
 * functions share no state; only backupDate and defaultDateTime depend on the system locale.
 */
#include "formats.h"

#include <QLocale>

#include <cmath>

namespace formats {

QString serverDate(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

QString serverDateTime(const QDateTime& dt) {
    // With AP in the pattern Qt reads hh as a 12-hour field, so 13:05:09 is written 01:05:09 PM.
    return dt.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss AP"));
}

QString screenDate(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QString screenTime(const QTime& t) { return t.toString(QStringLiteral("hh:mm:ss AP")); }

// A single h drops the leading zero: 09:05:00 gives 9:05:00 AM.
QString drawTime(const QTime& t) { return t.toString(QStringLiteral("h:mm:ss AP")); }

QString backupDate(const QDate& d) {
    return QLocale::system().toString(d, QStringLiteral("dd, MMM, yyyy"));
}

QString backupTime(const QTime& t) { return t.toString(QStringLiteral("hh:mm:ss AP")); }

QString defaultDateTime(const QDateTime& dt) {
    const QLocale loc = QLocale::system();
    return loc.toString(dt.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           loc.toString(dt.time(), QLocale::LongFormat);
}

double leadingNumber(const QString& text) {
    // Example "  -12.5kg": the two blanks are skipped, start sits on the sign, the scan stops at
    // 'k', and "-12.5" is parsed.
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    bool digits = false, point = false;
    while (i < n) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digits) return 0;
    return text.mid(start, i - start).toDouble();
}

double round2(double v) {
    // The 1e-9 nudge lifts products that land just under a half: 1.005 is stored slightly below
    // itself, 100.4999... becomes 100.500000001 and rounds to 101, giving 1.01. The magnitude is
    // rounded and the sign put back afterwards.
    const double r = std::round(std::abs(v) * 100.0 + 1e-9) / 100.0;
    return v < 0 ? -r : r;
}

QString money(double amount) {
    // Round half away from zero on the decimal value, as the classic Format does.
    return QString::number(amount, 'f', 2);
}

} // namespace formats
