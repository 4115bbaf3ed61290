/*
 * Runs the server connection over the wide-character ODBC API, turning stored-procedure calls and
 * plain statements into bound parameters and Recordsets. Each call allocates a Statement and binds
 * every parameter into a Bound buffer that must stay in place until all results are drained. It
 * then executes and drains the results through collect, which keeps at most the first row set.
 * Driver errors become a Failure that carries the diagnostic texts. MariaDB's driver gets extra
 * connection keys at open and is allowed to return its output values as an extra result.
 */
#include "odbc.h"
#include "platform/failure.h"
#include "platform/settings.h"

#include <QDate>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <QDateTime>
#include <memory>
#include <vector>

namespace data {

using kestrel::Failure;
namespace fc = kestrel::failure;

namespace {

// wide() passes QString's UTF-16 storage straight to the driver, which works only when SQLWCHAR is
// 16 bits.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters must be UTF-16");

// The pointer belongs to the QString, so the string must outlive the ODBC call that reads it.
const SQLWCHAR* wide(const QString& s) { return reinterpret_cast<const SQLWCHAR*>(s.utf16()); }

// Reads diagnostic records 1 to 19 and stops at the first one missing; each text is cut to 1023
// characters, empty texts are skipped, and the rest are joined with "; ".
QString diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    QStringList parts;
    for (SQLSMALLINT i = 1; i < 20; ++i) {
        SQLWCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLWCHAR text[1024] = {0};
        SQLSMALLINT len = 0;
        const SQLRETURN rc = SQLGetDiagRecW(type, handle, i, state, &native, text, 1024, &len);
        if (!SQL_SUCCEEDED(rc)) break;
        QString t = QString::fromUtf16(reinterpret_cast<const char16_t*>(text), qMin<int>(len, 1023));
        if (!t.isEmpty()) parts << t;
    }
    return parts.isEmpty() ? QStringLiteral("Unspecified database error") : parts.join(QStringLiteral("; "));
}

// The diagnostics are read before the throw, while the handle is still valid.
[[noreturn]] void fail(std::int32_t number, SQLSMALLINT type, SQLHANDLE handle) {
    throw Failure(number, diagnostics(type, handle));
}

// Owns one statement handle and frees it when it leaves scope, including when a Failure unwinds
// the call; copying is disabled, so the handle is freed only once.
class Statement {
public:
    explicit Statement(SQLHDBC dbc) {
        // An allocation failure is read from the connection handle, because no statement handle
        // exists yet.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h_))) fail(fc::CommandFailed, SQL_HANDLE_DBC, dbc);
    }
    ~Statement() {
        if (h_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT h() const { return h_; }
    void check(SQLRETURN rc) const {
        // SQL_SUCCESS_WITH_INFO and SQL_NO_DATA pass; any other failing code throws CommandFailed
        // with the statement's diagnostics.
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) fail(fc::CommandFailed, SQL_HANDLE_STMT, h_);
    }

private:
    SQLHSTMT h_ = SQL_NULL_HSTMT;
};

// Buffers of bound parameters; they stay at fixed addresses until the
// statement's results are drained.
struct Bound {
    // Zero-terminated wide text for a text input, or for an output bound through bindText.
    std::vector<char16_t> text;
    // The output buffer used by call: text the driver writes, prefilled with a 0x7f sentinel byte.
    std::vector<char> out; // output values, as text
    qint64 big = 0;
    SQLINTEGER i32 = 0;
    double dbl = 0;
    SQL_DATE_STRUCT date{};
    SQL_TIMESTAMP_STRUCT ts{};
    // Length or NULL indicator, which the driver reads for inputs and writes for outputs; each
    // parameter has its own.
    SQLLEN ind = 0;
};

// Handles three cases: a NULL input binds a lone zero with a NULL indicator; an input binds a
// UTF-16 copy with its byte length ("abc" gives 6); an output gets size + 1 zeroed characters.
void bindText(const Statement& st, SQLUSMALLINT pos, SQLSMALLINT io, Bound& b, const QVariant& v, int size) {
    const bool isOut = io != SQL_PARAM_INPUT;
    if (!isOut && v.isNull()) {
        b.text.assign(1, u'\0');
        b.ind = SQL_NULL_DATA;
    } else if (!isOut) {
        const QString s = v.toString();
        b.text.assign(reinterpret_cast<const char16_t*>(s.utf16()),
                      reinterpret_cast<const char16_t*>(s.utf16()) + s.size());
        b.text.push_back(u'\0');
        b.ind = static_cast<SQLLEN>(s.size() * sizeof(char16_t));
    } else {
        b.text.assign(static_cast<size_t>(size) + 1, u'\0');
        b.ind = SQL_NULL_DATA;
    }
    // The declared column size is never below 1, and the buffer length passed is in bytes,
    // terminator included.
    const SQLULEN column = static_cast<SQLULEN>(qMax(1, size));
    st.check(SQLBindParameter(st.h(), pos, io, SQL_C_WCHAR, SQL_WVARCHAR, column, 0, b.text.data(),
                              static_cast<SQLLEN>(b.text.size() * sizeof(char16_t)), &b.ind));
}

void bindValue(const Statement& st, SQLUSMALLINT pos, Bound& b, const QVariant& v) {
    // A null QVariant and an invalid QVariant are both sent as a NULL text of size 1.
    if (v.isNull() || !v.isValid()) {
        bindText(st, pos, SQL_PARAM_INPUT, b, QVariant(), 1);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        // Int, LongLong, UInt and Bool are all widened to a 64-bit integer; true is sent as 1.
        b.big = v.toLongLong();
        b.ind = 0;
        st.check(SQLBindParameter(st.h(), pos, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.big, 0, &b.ind));
        return;
    case QMetaType::Double:
        b.dbl = v.toDouble();
        b.ind = 0;
        st.check(SQLBindParameter(st.h(), pos, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b.dbl, 0, &b.ind));
        return;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        b.date = {static_cast<SQLSMALLINT>(d.year()), static_cast<SQLUSMALLINT>(d.month()),
                  static_cast<SQLUSMALLINT>(d.day())};
        b.ind = 0;
        st.check(SQLBindParameter(st.h(), pos, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0, &b.date, 0,
                                  &b.ind));
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Seconds are the finest part sent, because the fraction is 0, so any milliseconds are
        // dropped.
        b.ts = {static_cast<SQLSMALLINT>(dt.date().year()), static_cast<SQLUSMALLINT>(dt.date().month()),
                static_cast<SQLUSMALLINT>(dt.date().day()), static_cast<SQLUSMALLINT>(dt.time().hour()),
                static_cast<SQLUSMALLINT>(dt.time().minute()), static_cast<SQLUSMALLINT>(dt.time().second()), 0};
        b.ind = 0;
        st.check(SQLBindParameter(st.h(), pos, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0,
                                  &b.ts, 0, &b.ind));
        return;
    }
    default: {
        // Any other type goes as its text, sized to its length and never less than 1.
        const QString s = v.toString();
        bindText(st, pos, SQL_PARAM_INPUT, b, s, qMax(1, static_cast<int>(s.size())));
        return;
    }
    }
}

// Reads one cell with SQLGetData in the C type that fits its SQL type; a NULL indicator gives an
// empty Value whatever the type.
Value readCell(const Statement& st, SQLUSMALLINT col, SQLSMALLINT type) {
    SQLLEN ind = 0;
    switch (type) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT: {
        qint64 n = 0;
        st.check(SQLGetData(st.h(), col, SQL_C_SBIGINT, &n, 0, &ind));
        return ind == SQL_NULL_DATA ? Value() : Value(QVariant(n));
    }
    case SQL_DOUBLE:
    case SQL_FLOAT:
    case SQL_REAL: {
        double d = 0;
        st.check(SQLGetData(st.h(), col, SQL_C_DOUBLE, &d, 0, &ind));
        return ind == SQL_NULL_DATA ? Value() : Value(QVariant(d));
    }
    case SQL_DECIMAL:
    case SQL_NUMERIC: {
        // Decimals are fetched as text, so the driver does no binary conversion first; "12.50"
        // parses to 12.5.
        char buf[64] = {0};
        st.check(SQLGetData(st.h(), col, SQL_C_CHAR, buf, sizeof buf, &ind));
        if (ind == SQL_NULL_DATA) return Value();
        // The driver writes the number in C notation whatever the locale.
        double d = 0;
        const size_t n = std::strlen(buf);
        if (std::from_chars(buf, buf + n, d).ec != std::errc()) d = QString::fromLatin1(buf, static_cast<qsizetype>(n)).toDouble();
        return Value(QVariant(d));
    }
    case SQL_TYPE_DATE: {
        SQL_DATE_STRUCT d{};
        st.check(SQLGetData(st.h(), col, SQL_C_TYPE_DATE, &d, sizeof d, &ind));
        return ind == SQL_NULL_DATA ? Value() : Value(QVariant(QDate(d.year, d.month, d.day)));
    }
    case SQL_TYPE_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT t{};
        st.check(SQLGetData(st.h(), col, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &ind));
        if (ind == SQL_NULL_DATA) return Value();
        // The fraction is in nanoseconds and QTime takes milliseconds, so 123456789 becomes 123.
        return Value(QVariant(QDateTime(QDate(t.year, t.month, t.day),
                                        QTime(t.hour, t.minute, t.second, static_cast<int>(t.fraction / 1000000)))));
    }
    default: {
        // Text (and anything else) as wide text, read in pieces.
        QString out;
        char16_t buf[256];
        for (;;) {
            const SQLRETURN rc = SQLGetData(st.h(), col, SQL_C_WCHAR, buf, sizeof buf, &ind);
            if (rc == SQL_NO_DATA) break;
            st.check(rc);
            if (ind == SQL_NULL_DATA) return Value();
            // The buffer holds 256 UTF-16 units; a piece that was cut carries 255 characters plus
            // the driver's terminator, so a 600-character text arrives as 255, 255 and 90.
            const SQLLEN chunk = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf))
                                     ? static_cast<SQLLEN>(sizeof buf / sizeof(char16_t) - 1)
                                     : ind / static_cast<SQLLEN>(sizeof(char16_t));
            out.append(QString::fromUtf16(buf, chunk));
            // SQL_SUCCESS marks the last piece; an empty text ends here with nothing appended,
            // while SQL_SUCCESS_WITH_INFO loops for more.
            if (rc == SQL_SUCCESS) break;
        }
        return Value(QVariant(out));
    }
    }
}

// Fetches every row of the current result.
Recordset fetchAll(const Statement& st, SQLSMALLINT ncols) {
    QStringList names;
    std::vector<SQLSMALLINT> types;
    // Names and types are read once per result; a name longer than 255 characters is cut.
    for (SQLUSMALLINT c = 1; c <= ncols; ++c) {
        SQLWCHAR name[256] = {0};
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        st.check(SQLDescribeColW(st.h(), c, name, 256, &nameLen, &type, &size, &digits, &nullable));
        names << QString::fromUtf16(reinterpret_cast<const char16_t*>(name), qMin<int>(nameLen, 255));
        types.push_back(type);
    }
    Recordset rs;
    rs.setColumns(names);
    for (;;) {
        const SQLRETURN rc = SQLFetch(st.h());
        if (rc == SQL_NO_DATA) break;
        st.check(rc);
        std::vector<Value> row;
        row.reserve(static_cast<size_t>(ncols));
        // Cells are read left to right, the order SQLGetData allows by default.
        for (SQLUSMALLINT c = 1; c <= ncols; ++c) row.push_back(readCell(st, c, types[c - 1]));
        rs.appendRow(std::move(row));
    }
    return rs;
}

// Drains every result of a statement, checking each, so that an error raised
// after the first row set fails the call. Keeps the first `keep` results that
// have columns (fetched completely); the rest are skipped.
// `columned`, when given, counts every result that had columns, kept or not.
std::vector<Recordset> collect(const Statement& st, size_t keep, size_t* columned = nullptr) {
    std::vector<Recordset> sets;
    size_t withColumns = 0;
    for (;;) {
        SQLSMALLINT ncols = 0;
        st.check(SQLNumResultCols(st.h(), &ncols));
        if (ncols > 0) {
            ++withColumns;
            if (sets.size() < keep) sets.push_back(fetchAll(st, ncols));
        }
        // Moving on discards any unfetched rows of a skipped result; SQL_NO_DATA means no results
        // remain.
        const SQLRETURN rc = SQLMoreResults(st.h());
        if (rc == SQL_NO_DATA) break;
        st.check(rc);
    }
    if (columned) *columned = withColumns;
    return sets;
}

// When no result was kept, this gives an empty Recordset.
Recordset firstOf(std::vector<Recordset> sets) { return sets.empty() ? Recordset() : std::move(sets.front()); }

void requireOpen(const OdbcConnection& c) {
    if (c.State() != 1)
        throw Failure(fc::ConnectionClosed,
                      QStringLiteral("Operation is not allowed when the object is closed."));
}

} // namespace

SQLHENV odbcEnvironment() {
    // The environment is made once, on first use, and shared by every connection for the life of
    // the process; if the allocation throws, the next call tries again.
    static SQLHENV env = [] {
        SQLHENV e = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &e)))
            throw Failure(fc::ConnectFailed, QStringLiteral("The ODBC driver manager is not available"));
        // ODBC 3 behaviour is requested before any connection handle is allocated from this
        // environment.
        SQLSetEnvAttr(e, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return e;
    }();
    return env;
}

// Braces quote a value in an ODBC connection text, and any closing brace inside is doubled: a}b
// becomes {a}}b}.
QString odbcEscape(const QString& value) {
    QString v = value;
    v.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

OdbcConnection::OdbcConnection() = default;

OdbcConnection::~OdbcConnection() { Close(); }

// Does nothing once the handle is gone; it disconnects only a connection that actually connected,
// then frees the handle.
void OdbcConnection::Close() {
    if (dbc_ == SQL_NULL_HDBC) return;
    if (connected_) SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    dbc_ = SQL_NULL_HDBC;
    connected_ = false;
}

void OdbcConnection::open(const QString& connectionText, int loginTimeoutSeconds) {
    if (State() == 1)
        throw Failure(fc::ConnectFailed, QStringLiteral("Operation is not allowed when the object is open."));
    // Frees any handle still held without a live connection before a new one is allocated.
    Close();
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, odbcEnvironment(), &dbc_)))
        throw Failure(fc::ConnectFailed, QStringLiteral("Cannot allocate a connection"));
    // A time-out below 1, such as 0, becomes 1 second; the login and connection time-outs both use
    // it while connecting.
    const SQLULEN timeout = static_cast<SQLULEN>(qMax(1, loginTimeoutSeconds));
    SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout), 0);
    SQLSetConnectAttr(dbc_, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout), 0);
    // MariaDB's driver ignores the login time-out attribute while it waits for
    // the server's greeting (its own key bounds that wait), and talks latin1
    // unless told otherwise.
    QString text = connectionText;
    // Example: with time-out 30 and neither key present, the text gains
    // CONN_TIMEOUT=30;CHARSET=utf8mb4;, while a key already present is left as written.
    if (text.contains(QStringLiteral("MariaDB"), Qt::CaseInsensitive)) {
        if (!text.endsWith(QLatin1Char(';'))) text += QLatin1Char(';');
        if (!text.contains(QStringLiteral("CONN_TIMEOUT="), Qt::CaseInsensitive))
            text += QStringLiteral("CONN_TIMEOUT=%1;").arg(timeout);
        if (!text.contains(QStringLiteral("CHARSET="), Qt::CaseInsensitive))
            text += QStringLiteral("CHARSET=utf8mb4;");
    }
    SQLWCHAR out[1024];
    SQLSMALLINT outLen = 0;
    const SQLRETURN rc = SQLDriverConnectW(dbc_, nullptr, const_cast<SQLWCHAR*>(wide(text)), SQL_NTS,
                                           out, 1024, &outLen, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        // The diagnostics are read before the handle is freed, then dbc_ is cleared so the
        // connection stays closed.
        const QString why = diagnostics(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = SQL_NULL_HDBC;
        throw Failure(fc::ConnectFailed, why);
    }
    // No statement time-out: the platform's default applies once connected.
    SQLSetConnectAttr(dbc_, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(0), 0);
    SQLWCHAR driver[256] = {0};
    SQLSMALLINT driverLen = 0;
    // The driver's file name decides whether output values arrive as an extra result; a name
    // containing maodbc turns that handling on.
    SQLGetInfoW(dbc_, SQL_DRIVER_NAME, driver, sizeof driver, &driverLen);
    outValuesAsResult_ = QString::fromUtf16(reinterpret_cast<const char16_t*>(driver))
                             .contains(QStringLiteral("maodbc"), Qt::CaseInsensitive);
    // Set last, so any failure above leaves connected_ false.
    connected_ = true;
}

CallResult OdbcConnection::call(const QString& procedure, const std::vector<Param>& params) {
    requireOpen(*this);
    // A deployment may serve one shape of a call by another procedure name.
    const QString mapped = platform::settings().value(
        QStringLiteral("procedures/%1.%2").arg(procedure).arg(params.size()));
    // The setting key joins the procedure name and the parameter count, as in
    // procedures/TER_BARCODE_LOAD.3; an empty value keeps the given name.
    const QString name = mapped.isEmpty() ? procedure : mapped;
    // Builds the ODBC call escape with one marker per parameter, so three parameters give {call
    // NAME(?,?,?)}.
    QString sql = QStringLiteral("{call ") + name + QLatin1Char('(');
    for (size_t i = 0; i < params.size(); ++i) sql += i ? QStringLiteral(",?") : QStringLiteral("?");
    sql += QStringLiteral(")}");

    Statement st(dbc_);
    // Sized once before binding and never resized, so the bound addresses stay valid through
    // execution and draining.
    std::vector<Bound> bound(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const Param& p = params[i];
        const auto pos = static_cast<SQLUSMALLINT>(i + 1);
        Bound& b = bound[i];
        const bool out = p.direction == Param::Direction::Out;
        // A character may take up to 4 UTF-8 bytes, plus one byte for the terminator, so a text
        // output of size 50 gets 201 bytes; numeric outputs get 64.
        if (out) {
            // Outputs are bound as text whatever their type: MariaDB's driver
            // writes every output value as text into its buffer, and every
            // driver converts to text; the value is read back by its type.
            const size_t bytes = p.type == Param::Type::Text ? static_cast<size_t>(qMax(1, p.size)) * 4 + 1 : 64;
            // A sentinel shows whether the driver wrote the buffer at all (a NULL
            // output may leave it untouched while its length says 0).
            b.out.assign(bytes, '\x7f');
            b.ind = SQL_NULL_DATA; // a NULL output may leave the buffer untouched
            const SQLSMALLINT sqlType = p.type == Param::Type::Text ? SQL_VARCHAR
                                        : p.type == Param::Type::Int ? SQL_INTEGER
                                                                     : SQL_DOUBLE;
            const SQLULEN column = p.type == Param::Type::Text ? static_cast<SQLULEN>(qMax(1, p.size)) : 0;
            st.check(SQLBindParameter(st.h(), pos, SQL_PARAM_OUTPUT, SQL_C_CHAR, sqlType, column, 0, b.out.data(),
                                      static_cast<SQLLEN>(b.out.size()), &b.ind));
            continue;
        }
        switch (p.type) {
        case Param::Type::Text:
            // A text input longer than its declared size fails before anything runs: size 10 with
            // 11 characters throws CommandFailed.
            if (!out && !p.value.isNull() && p.value.toString().size() > p.size)
                throw Failure(fc::CommandFailed, QStringLiteral("Parameter %1 of %2 is longer than %3 characters")
                                                     .arg(p.name, procedure)
                                                     .arg(p.size));
            bindText(st, pos, out ? SQL_PARAM_OUTPUT : SQL_PARAM_INPUT, b, p.value, p.size);
            break;
        case Param::Type::Int:
            // Int inputs go as 32-bit integers, and a null value is sent as NULL.
            b.i32 = out ? 0 : p.value.toInt();
            b.ind = out || p.value.isNull() ? SQL_NULL_DATA : 0;
            st.check(SQLBindParameter(st.h(), pos, out ? SQL_PARAM_OUTPUT : SQL_PARAM_INPUT, SQL_C_SLONG,
                                      SQL_INTEGER, 0, 0, &b.i32, 0, &b.ind));
            break;
        case Param::Type::Double:
            b.dbl = out ? 0 : p.value.toDouble();
            b.ind = out || p.value.isNull() ? SQL_NULL_DATA : 0;
            st.check(SQLBindParameter(st.h(), pos, out ? SQL_PARAM_OUTPUT : SQL_PARAM_INPUT, SQL_C_DOUBLE,
                                      SQL_DOUBLE, 0, 0, &b.dbl, 0, &b.ind));
            break;
        }
    }
    st.check(SQLExecDirectW(st.h(), const_cast<SQLWCHAR*>(wide(sql)), SQL_NTS));
    CallResult result;
    const bool hasOuts = std::any_of(params.begin(), params.end(),
                                     [](const Param& p) { return p.direction == Param::Direction::Out; });
    // MariaDB sends the output values as one more result with columns, after
    // the procedure's own row sets: it is not a row set of the procedure.
    size_t columned = 0;
    std::vector<Recordset> sets = collect(st, 1, &columned);
    // A lone result with columns is then the output values (only they came).
    if (outValuesAsResult_ && hasOuts && columned == 1) sets.clear();
    result.rows = firstOf(std::move(sets));
    // Output values are complete only now that every result has been drained.
    for (size_t i = 0; i < params.size(); ++i) {
        const Param& p = params[i];
        if (p.direction != Param::Direction::Out) continue;
        const Bound& b = bound[i];
        Value v;
        // A first byte still equal to the 0x7f fill means the driver never wrote the buffer, so
        // that output stays null.
        const bool untouched = !b.out.empty() && b.out[0] == '\x7f';
        if (b.ind != SQL_NULL_DATA && !untouched) {
            SQLLEN bytes = b.ind;
            // An indicator that is not a byte count inside the buffer falls back to the text's
            // length up to its terminator.
            if (bytes == SQL_NTS || bytes < 0 || bytes > static_cast<SQLLEN>(b.out.size()) - 1)
                bytes = static_cast<SQLLEN>(std::strlen(b.out.data()));
            const QString t = QString::fromUtf8(b.out.data(), static_cast<qsizetype>(bytes));
            bool ok = true;
            switch (p.type) {
            case Param::Type::Text: v = Value(QVariant(t)); break;
            case Param::Type::Int: {
                // Numbers are parsed from trimmed text: " 42 " gives 42, while "" or "4x" throws
                // CommandFailed naming the output.
                const qint64 n = t.trimmed().toLongLong(&ok);
                v = Value(QVariant(n));
                break;
            }
            case Param::Type::Double: {
                const double d = t.trimmed().toDouble(&ok);
                v = Value(QVariant(d));
                break;
            }
            }
            if (!ok)
                throw Failure(fc::CommandFailed, QStringLiteral("Output %1 of %2 is not a number: %3")
                                                     .arg(p.name, procedure, t));
        }
        // Every declared output gets an entry, null when the driver sent NULL or wrote nothing, so
        // out() finds each declared name.
        result.outputs.insert(p.name, v);
    }
    return result;
}

// Parameters are bound by their QVariant type through bindValue; only the first row set is
// returned, and later results are drained and dropped.
Recordset OdbcConnection::query(const QString& sql, const QVariantList& params) {
    requireOpen(*this);
    Statement st(dbc_);
    std::vector<Bound> bound(static_cast<size_t>(params.size()));
    for (int i = 0; i < params.size(); ++i)
        bindValue(st, static_cast<SQLUSMALLINT>(i + 1), bound[static_cast<size_t>(i)], params[i]);
    st.check(SQLExecDirectW(st.h(), const_cast<SQLWCHAR*>(wide(sql)), SQL_NTS));
    return firstOf(collect(st, 1));
}

qint64 OdbcConnection::execute(const QString& sql, const QVariantList& params) {
    requireOpen(*this);
    Statement st(dbc_);
    std::vector<Bound> bound(static_cast<size_t>(params.size()));
    for (int i = 0; i < params.size(); ++i)
        bindValue(st, static_cast<SQLUSMALLINT>(i + 1), bound[static_cast<size_t>(i)], params[i]);
    const SQLRETURN rc = SQLExecDirectW(st.h(), const_cast<SQLWCHAR*>(wide(sql)), SQL_NTS);
    st.check(rc);
    SQLLEN count = 0;
    // SQL_NO_DATA from the execute, as for a searched UPDATE or DELETE that matched no rows,
    // leaves the count at 0.
    if (rc != SQL_NO_DATA) st.check(SQLRowCount(st.h(), &count));
    // All results are drained without keeping any, so an error from a later statement still fails
    // the call.
    collect(st, 0);
    // A count of -1, meaning the driver does not know it, is reported as 0.
    return count < 0 ? 0 : count;
}

} // namespace data
