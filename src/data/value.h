#pragma once
// One value read from a database: a number, a text, a date, or nothing (null).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace data {

class Value {
public:
    Value() = default;
    explicit Value(QVariant v) : v_(std::move(v)) {}

    bool isNull() const { return v_.isNull() || !v_.isValid(); }
    const QVariant& variant() const { return v_; }

    // The value as text; a null value is a fault here (Invalid use of Null).
    QString text() const;
    // The value as text, a null value as the empty text.
    QString textOrEmpty() const;
    // Whole number / floating number; null or not a number is a fault.
    qint64 toInt() const;
    double toDouble() const;
    QDate toDate() const;
    QDateTime toDateTime() const;

private:
    QVariant v_;
};

} // namespace data
