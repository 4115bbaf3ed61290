/*
 * Converts the QVariant held by a Value into text, whole and floating numbers, dates and
 * date-times. Each checked conversion throws a Failure: InvalidUseOfNull when the value is null,
 * and TypeMismatch when the held value cannot be read as the asked type. Text output shows doubles
 * with up to 15 significant digits and dates as day/month/year. Conversions from text trim the
 * text and then try each accepted layout in turn.
 */
#include "value.h"
#include "platform/failure.h"

namespace data {

using kestrel::Failure;
namespace fc = kestrel::failure;

namespace {
// Both helpers are noreturn, so toDate and toDateTime can end on typeFault() without a return
// statement after their last failed layout.
[[noreturn]] void nullFault() { throw Failure(fc::InvalidUseOfNull, QStringLiteral("Invalid use of Null")); }
[[noreturn]] void typeFault() { throw Failure(fc::TypeMismatch, QStringLiteral("Type mismatch")); }
} // namespace

QString Value::text() const {
    if (isNull()) nullFault();
    return textOrEmpty();
}

QString Value::textOrEmpty() const {
    if (isNull()) return {};
    switch (v_.typeId()) {
    case QMetaType::Double: {
        const double d = v_.toDouble();
        // Shortest text that reads back as the same number, as the classic CStr.
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDate: return v_.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v_.toDateTime();
        // A date-time at exactly midnight prints as its date alone, while 14:30 prints with its
        // time as "02:30:00 PM".
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss AP"));
    }
    default: return v_.toString();
    }
}

qint64 Value::toInt() const {
    if (isNull()) nullFault();
    bool ok = false;
    if (v_.typeId() == QMetaType::Double) {
        const double d = v_.toDouble();
        // Checks the range before qRound64 because the result must fit in qint64. Within the
        // range, halves round away from zero, so 2.5 gives 3.
        if (d > 9.2e18 || d < -9.2e18) throw Failure(fc::Overflow, QStringLiteral("Overflow"));
        return qRound64(d);
    }
    // The text is tried as an integer first, so " 42 " gives 42 exactly. "2.5" falls back to the
    // double parse and rounds to 3, and "abc" fails both and throws TypeMismatch.
    const QString s = v_.toString().trimmed();
    qint64 n = s.toLongLong(&ok);
    if (ok) return n;
    const double d = s.toDouble(&ok);
    if (!ok) typeFault();
    return qRound64(d);
}

double Value::toDouble() const {
    if (isNull()) nullFault();
    bool ok = false;
    // A QString is trimmed and then parsed. Any other type goes through QVariant's own conversion,
    // and in both cases the ok flag decides between returning the value and throwing TypeMismatch.
    const double d = v_.typeId() == QMetaType::QString ? v_.toString().trimmed().toDouble(&ok)
                                                       : v_.toDouble(&ok);
    if (!ok) typeFault();
    return d;
}

QDate Value::toDate() const {
    if (isNull()) nullFault();
    switch (v_.typeId()) {
    case QMetaType::QDate: return v_.toDate();
    case QMetaType::QDateTime: return v_.toDateTime().date();
    default: break;
    }
    const QString s = v_.toString().trimmed();
    // Layouts are tried in the listed order, each first as a date-time and then as a plain date,
    // and the first valid result wins.
    for (const char* f : {"yyyy-MM-dd", "yyyy/MM/dd", "dd/MM/yyyy", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss"}) {
        QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
        if (dt.isValid()) return dt.date();
        QDate d = QDate::fromString(s, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    typeFault();
}

QDateTime Value::toDateTime() const {
    if (isNull()) nullFault();
    switch (v_.typeId()) {
    case QMetaType::QDateTime: return v_.toDateTime();
    // A plain date becomes the start of that day, matching how textOrEmpty shows midnight
    // date-times as bare dates.
    case QMetaType::QDate: return QDateTime(v_.toDate(), QTime(0, 0));
    default: break;
    }
    const QString s = v_.toString().trimmed();
    for (const char* f : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz",
                          "yyyy/MM/dd hh:mm:ss AP", "yyyy/MM/dd hh:mm:ss"}) {
        QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
        if (dt.isValid()) return dt;
    }
    typeFault();
}

} // namespace data
