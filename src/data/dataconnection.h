#pragma once
// The terminal's three database connections and what belongs to them: the
// system folder, the server clock, the backup of the local file and its
// restore. Everything runs on the user-interface thread.
#include "connection.h"

#include <functional>
#include <memory>

namespace dataconnection {

// The operational connection's values, from the one row of db_con: provider,
// host, port, user id, password, catalog and connect time-out, as texts. Its
// text form is built only when the connection opens and is never shown.
struct ConnectionValues {
    QString provider, host, port, user, password, catalog, timeout;
    bool empty() const {
        return provider.isEmpty() && host.isEmpty() && port.isEmpty() && user.isEmpty() && password.isEmpty() &&
               catalog.isEmpty() && timeout.isEmpty();
    }
};

// The holders: each always yields a connection, a fresh closed one when it
// holds none.
data::ServerConnection& directoryConnection();
data::ServerConnection& serverConnection();
data::LocalConnection& localConnection();
// Closes the held connection if open and drops it.
void releaseDirectoryConnection();
void releaseServerConnection();
void releaseLocalConnection();

// The operational connection's values, rebuilt at every Enter; empty until then.
const ConnectionValues& serverConnectionString();
void setServerConnectionString(const ConnectionValues& values);
// Builds the values from db_con's row set (columns by position 1 to 7); with
// no row every value is empty but the host, which is serverHost.
ConnectionValues connectionValuesFromDbCon(const data::Recordset& rows, const QString& serverHost);

// The ODBC connection text for the values: the provider maps to a driver
// through the setting providers/<provider>; every value is escaped; the port
// and time-out must be whole numbers (Failure otherwise).
QString odbcConnectionText(const ConnectionValues& v);
// The directory connection's values from the deployment settings.
ConnectionValues directoryConnectionValues();

QString SystemDir();   // "C:\windows\system32"
QString SystemDrive(); // "C:"

// Show "Unable to Connect With Server DBIP,Check Network" on failure and
// return with the connection closed.
void OpenDirectoryConnection();
// Shows "Unable to Connect With Server DB,Check Network" on failure, then fails.
void OpenServerConnection();
// Replaces the held local connection with a newly opened one; failures pass on.
void OpenLocalConnection();
// Takes the server's clock as the program's clock; failures pass on.
void SyncClockWithServer();

void BackupLocalDatabase();
void RestoreLocalDatabase();

// The live local file's path as the program opens it.
QString localDatabasePath();
// The Windows places of the live file that backup and restore look at.
inline const char* sysWow64Place() { return "C:\\Windows\\SysWOW64\\fdev.dat"; }
inline const char* system32Place() { return "C:\\Windows\\System32\\fdev.dat"; }
QString backupPath();

// What creates the connections (tests install doubles).
using ServerFactory = std::function<std::unique_ptr<data::ServerConnection>()>;
using LocalFactory = std::function<std::unique_ptr<data::LocalConnection>()>;
void setServerConnectionFactory(ServerFactory f);
void setLocalConnectionFactory(LocalFactory f);
// Releases all three and forgets the operational values (tests).
void resetAll();

} // namespace dataconnection
