#pragma once
// A thin layer over the ODBC API for the central server: one environment
// for the process, RAII handles, parameters bound by position, all rows
// fetched at execute, further results drained, output values read last.
#include "connection.h"

#include <sql.h>
#include <sqlext.h>

namespace data {

class OdbcConnection : public ServerConnection {
public:
    OdbcConnection();
    ~OdbcConnection() override;
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    int State() const override { return dbc_ != SQL_NULL_HDBC && connected_ ? 1 : 0; }
    void Close() override;
    void open(const QString& connectionText, int loginTimeoutSeconds) override;
    CallResult call(const QString& procedure, const std::vector<Param>& params) override;
    Recordset query(const QString& sql, const QVariantList& params = {}) override;
    qint64 execute(const QString& sql, const QVariantList& params = {}) override;

    SQLHDBC handle() const { return dbc_; }

private:
    SQLHDBC dbc_ = SQL_NULL_HDBC;
    bool connected_ = false;
    bool outValuesAsResult_ = false; // the driver adds a result for the output values
};

// The process's ODBC environment (ODBC 3).
SQLHENV odbcEnvironment();

// Escapes one value of an ODBC connection text: braces around it, any
// closing brace doubled.
QString odbcEscape(const QString& value);

} // namespace data
