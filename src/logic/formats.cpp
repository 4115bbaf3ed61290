#include "formats.h"

#include <QLocale>

namespace formats {

QString serverDate(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

QString serverDateTime(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss AP"));
}

QString screenDate(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QString screenTime(const QTime& t) { return t.toString(QStringLiteral("hh:mm:ss AP")); }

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

QString money(double amount) {
    // Round half away from zero on the decimal value, as the classic Format does.
    return QString::number(amount, 'f', 2);
}

} // namespace formats
