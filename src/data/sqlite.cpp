#include "sqlite.h"
#include "platform/failure.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace data {

using kestrel::Failure;
namespace fc = kestrel::failure;

namespace {

// The message is read from the connection, so this must be called right after the failing call,
// before another call on db replaces it.
[[noreturn]] void fail(sqlite3* db, const QString& what) {
    throw Failure(fc::LocalDatabase, what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
}

class Stmt {
public:
    // The statement is finalized in the destructor, so leaving query or execute through an
    // exception still releases it.
    Stmt(sqlite3* db, const QString& sql) : db_(db) {
        const QByteArray utf8 = sql.toUtf8();
        // Only the first statement in sql is compiled, because the tail pointer is not taken.
        if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &st_, nullptr) != SQLITE_OK)
            fail(db, QStringLiteral("Local database statement failed"));
    }
    ~Stmt() { sqlite3_finalize(st_); }
    sqlite3_stmt* get() const { return st_; }

    void bind(const QVariantList& params) {
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params[i];
            // SQLite numbers parameters from 1, so list entry 0 binds to the first ?.
            const int pos = i + 1;
            int rc = SQLITE_OK;
            if (v.isNull() || !v.isValid()) {
                rc = sqlite3_bind_null(st_, pos);
            } else {
                switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::UInt:
                // Bool goes through toLongLong and is stored as 1 or 0.
                case QMetaType::Bool: rc = sqlite3_bind_int64(st_, pos, v.toLongLong()); break;
                case QMetaType::Double: rc = sqlite3_bind_double(st_, pos, v.toDouble()); break;
                case QMetaType::QDate: {
                    const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because t is
                    // destroyed when this case block ends.
                    rc = sqlite3_bind_text(st_, pos, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                case QMetaType::QDateTime: {
                    // Stored without milliseconds or time zone, so two values within the same
                    // second compare equal.
                    const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
                    rc = sqlite3_bind_text(st_, pos, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    // Explicit length: a text may hold the character with code 0.
                    const QByteArray t = v.toString().toUtf8();
                    rc = sqlite3_bind_text(st_, pos, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            if (rc != SQLITE_OK) fail(db_, QStringLiteral("Local database parameter failed"));
        }
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// The Value follows the stored type of this cell, not the column's declared type. Only text cells
// in a column declared DATE, in any case, become dates.
Value cell(sqlite3_stmt* st, int c) {
    const char* decl = sqlite3_column_decltype(st, c);
    const QByteArray declared = decl ? QByteArray(decl).toUpper() : QByteArray();
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL: return Value();
    case SQLITE_INTEGER: return Value(QVariant(static_cast<qint64>(sqlite3_column_int64(st, c))));
    case SQLITE_FLOAT: return Value(QVariant(sqlite3_column_double(st, c)));
    default: {
        // The text is fetched before its byte count so the count is that of the UTF-8 form. Blobs
        // also land here and are read as UTF-8.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        const int n = sqlite3_column_bytes(st, c);
        const QString s = QString::fromUtf8(p, n);
        if (declared == "DATE") {
            // Only the first 10 characters are parsed, so a date followed by a time still reads as
            // a date. Text that does not parse stays a string.
            const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
            if (d.isValid()) return Value(QVariant(d));
        }
        return Value(QVariant(s));
    }
    }
}

} // namespace

SqliteConnection::~SqliteConnection() { Close(); }

void SqliteConnection::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteConnection::open(const QString& path, const QString&, const QString&) {
    // Reopening first releases any file already open.
    Close();
    if (!QFileInfo(path).isFile())
        throw Failure(fc::LocalDatabase, QStringLiteral("Could not find file '%1'.").arg(path));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // db is null only when SQLite could not allocate a handle. Otherwise the handle returned
        // with the error must still be closed.
        const QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        throw Failure(fc::LocalDatabase, QStringLiteral("Cannot open the local database: %1").arg(why));
    }
    // db_ is set before the checks, since executeScript and query refuse a closed connection.
    db_ = db;
    try {
        executeScript(QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA busy_timeout=5000;"));
        // A file that is not a database, or one without the journal, fails here.
        query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    } catch (...) {
        // Closing here keeps State at 0 after any failed check.
        Close();
        throw;
    }
}

void SqliteConnection::executeScript(const QString& sql) {
    if (!db_) throw Failure(fc::ConnectionClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    char* err = nullptr;
    // sqlite3_exec runs the script's statements in order and stops at the first error.
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString why = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw Failure(fc::LocalDatabase, QStringLiteral("Local database statement failed: %1").arg(why));
    }
}

Recordset SqliteConnection::query(const QString& sql, const QVariantList& params) {
    if (!db_) throw Failure(fc::ConnectionClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    Stmt st(db_, sql);
    st.bind(params);
    Recordset rs;
    const int n = sqlite3_column_count(st.get());
    QStringList names;
    for (int c = 0; c < n; ++c) names << QString::fromUtf8(sqlite3_column_name(st.get(), c));
    rs.setColumns(names);
    for (;;) {
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_DONE) break;
        // SQLITE_BUSY after the busy timeout also fails here.
        if (rc != SQLITE_ROW) fail(db_, QStringLiteral("Local database read failed"));
        std::vector<Value> row;
        row.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) row.push_back(cell(st.get(), c));
        rs.appendRow(std::move(row));
    }
    return rs;
}

qint64 SqliteConnection::execute(const QString& sql, const QVariantList& params) {
    if (!db_) throw Failure(fc::ConnectionClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    Stmt st(db_, sql);
    st.bind(params);
    int rc;
    // Any rows the statement yields are stepped past and dropped.
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(db_, QStringLiteral("Local database write failed"));
    return sqlite3_changes64(db_);
}

void SqliteConnection::begin() { executeScript(QStringLiteral("BEGIN")); }
void SqliteConnection::commit() { executeScript(QStringLiteral("COMMIT")); }
void SqliteConnection::rollback() {
    // ROLLBACK runs only while a transaction is open, so calling this after a failed begin, or
    // twice, raises nothing.
    if (db_ && !sqlite3_get_autocommit(db_)) executeScript(QStringLiteral("ROLLBACK"));
}

} // namespace data
