#pragma once
// Date, time and money texts as the terminal writes them.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace formats {

// To the server: "yyyy/mm/dd".
QString serverDate(const QDate& d);
// To the server: "yyyy/mm/dd HH:MM:SS AM/PM" (12-hour clock).
QString serverDateTime(const QDateTime& dt);
// Screens: "dd/mm/yyyy".
QString screenDate(const QDate& d);
// Screens: "HH:MM:SS AM/PM".
QString screenTime(const QTime& t);
// Draw times: "H:MM:SS AM/PM".
QString drawTime(const QTime& t);
// Backup record: "dd, mmm, yyyy" with the system language's short month name.
QString backupDate(const QDate& d);
// Backup record: "hh:mm:ss AM/PM".
QString backupTime(const QTime& t);
// The PC's default date-time text (the logout time): short date and long time.
QString defaultDateTime(const QDateTime& dt);
// The number a text starts with, as the classic Val reads it: leading blanks
// skipped, an optional sign, digits and one decimal point; 0 when the text does
// not start with a number.
double leadingNumber(const QString& text);
// Rounded to two decimals, halves away from zero.
double round2(double v);
// Money with two decimals, "0.00".
QString money(double amount);

} // namespace formats
