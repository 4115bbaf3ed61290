#pragma once
// The local database file through SQLite. The file must exist: the program
// never creates it. Writes are durable (rollback journal, full sync), since
// the journal of booked slips must survive a power cut.
#include "connection.h"

struct sqlite3;

namespace data {

class SqliteConnection : public LocalConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    int State() const override { return db_ ? 1 : 0; }
    void Close() override;
    // The file is protected by its permissions; user and password are
    // accepted for the classic call's shape and not used.
    void open(const QString& path, const QString& user, const QString& password) override;
    Recordset query(const QString& sql, const QVariantList& params = {}) override;
    qint64 execute(const QString& sql, const QVariantList& params = {}) override;
    void begin() override;
    void commit() override;
    void rollback() override;

    // Runs a script of statements without parameters (installation, tests).
    void executeScript(const QString& sql);

private:
    sqlite3* db_ = nullptr;
};

} // namespace data
