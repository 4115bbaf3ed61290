/*
 * Owns the terminal's three database connections as lazily made singletons, builds the ODBC
 * connection text for the two server connections, and copies the local database file to and from
 * its backup. Each holder creates its connection through a replaceable factory on first use, so a
 * factory installed before that point decides the connection's type. OpenServerConnection reads
 * the operational values, which must be set first with setServerConnectionString. Opening builds
 * and checks the text before it hands the text and the time-out to the connection. Backup and
 * restore write where and when they ran into the program settings.
 */
#include "dataconnection.h"
#include "odbc.h"
#include "sqlite.h"

#include "logic/formats.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/program_settings.h"
#include "platform/settings.h"

namespace dataconnection {

using kestrel::Failure;
namespace fc = kestrel::failure;

namespace {

// The factory lives in a function-local static; replacing it affects only connections created
// afterwards, while held ones are kept.
ServerFactory& serverFactory() {
    static ServerFactory f = [] { return std::make_unique<data::OdbcConnection>(); };
    return f;
}
LocalFactory& localFactory() {
    static LocalFactory f = [] { return std::make_unique<data::SqliteConnection>(); };
    return f;
}

// Each holder starts empty; the accessors below fill it on demand, and release() empties it.
std::unique_ptr<data::ServerConnection>& directoryHolder() {
    static std::unique_ptr<data::ServerConnection> c;
    return c;
}
std::unique_ptr<data::ServerConnection>& serverHolder() {
    static std::unique_ptr<data::ServerConnection> c;
    return c;
}
std::unique_ptr<data::LocalConnection>& localHolder() {
    static std::unique_ptr<data::LocalConnection> c;
    return c;
}
ConnectionValues& operationalValues() {
    static ConnectionValues v;
    return v;
}

// Closes only a connection whose State() is 1 (open), then destroys it; an empty holder is left
// alone.
template <class Holder> void release(Holder& h) {
    if (h) {
        if (h->State() == 1) h->Close();
        h.reset();
    }
}

// Surrounding white space is allowed and zero is the lowest value: " 30 " gives 30, while "-1",
// "30s" or an empty text throw ConnectFailed naming what was wrong.
int wholeNumber(const QString& text, const char* what) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 0)
        throw Failure(fc::ConnectFailed, QStringLiteral("The %1 of the connection is not a whole number")
                                             .arg(QString::fromLatin1(what)));
    return n;
}

} // namespace

// A connection made here is new and closed; it stays held, open or not, until it is released.
data::ServerConnection& directoryConnection() {
    auto& h = directoryHolder();
    if (!h) h = serverFactory()();
    return *h;
}
data::ServerConnection& serverConnection() {
    auto& h = serverHolder();
    if (!h) h = serverFactory()();
    return *h;
}
data::LocalConnection& localConnection() {
    auto& h = localHolder();
    if (!h) h = localFactory()();
    return *h;
}
void releaseDirectoryConnection() { release(directoryHolder()); }
void releaseServerConnection() { release(serverHolder()); }
void releaseLocalConnection() { release(localHolder()); }

const ConnectionValues& serverConnectionString() { return operationalValues(); }
void setServerConnectionString(const ConnectionValues& values) { operationalValues() = values; }

// Only the first row is read, by position: column 0 is skipped, and columns 1 to 7 fill provider
// through time-out as text. A non-empty serverHost overrides the host stored in the row.
ConnectionValues connectionValuesFromDbCon(const data::Recordset& rows, const QString& serverHost) {
    ConnectionValues v;
    if (rows.empty()) {
        v.host = serverHost;
        return v;
    }
    auto at = [&](int pos) { return rows.value(0, pos).textOrEmpty(); };
    v.provider = at(1);
    v.host = serverHost.isEmpty() ? at(2) : serverHost;
    v.port = at(3);
    v.user = at(4);
    v.password = at(5);
    v.catalog = at(6);
    v.timeout = at(7);
    return v;
}

// Example: the provider " SQLOLEDB " is trimmed and lower-cased into the setting key
// providers/sqloledb, whose value names the driver; with no such setting the provider counts as
// not installed.
QString odbcConnectionText(const ConnectionValues& v) {
    const auto& s = platform::settings();
    const QString provider = v.provider.trimmed().toLower();
    if (provider.isEmpty()) throw Failure(fc::ConnectFailed, QStringLiteral("The connection names no provider"));
    const QString driver = s.value(QStringLiteral("providers/") + provider);
    if (driver.isEmpty())
        throw Failure(fc::ConnectFailed,
                      QStringLiteral("Provider '%1' cannot be found. It may not be properly installed.").arg(v.provider));
    if (v.host.trimmed().isEmpty()) throw Failure(fc::ConnectFailed, QStringLiteral("The connection names no server"));
    // The port is written back from the parsed number, so "05918" appears as 5918; the time-out is
    // only checked here and is applied when the connection opens.
    const int port = wholeNumber(v.port, "port");
    wholeNumber(v.timeout, "connect time-out");
    // Each value is wrapped by odbcEscape, so a password that contains ; or } cannot end its key
    // early; the provider_options text appended below is not escaped.
    QString text = QStringLiteral("DRIVER=%1;SERVER=%2;PORT=%3;UID=%4;PWD=%5;DATABASE=%6;")
                       .arg(data::odbcEscape(driver), data::odbcEscape(v.host.trimmed()), QString::number(port),
                            data::odbcEscape(v.user), data::odbcEscape(v.password), data::odbcEscape(v.catalog));
    const QString extra = s.value(QStringLiteral("provider_options/") + provider);
    if (!extra.isEmpty()) text += extra + QLatin1Char(';');
    return text;
}

ConnectionValues directoryConnectionValues() {
    const auto& s = platform::settings();
    ConnectionValues v;
    v.provider = s.value("directory/provider", "sqloledb");
    v.host = s.value("directory/directory_host");
    v.port = s.value("directory/port", "5918");
    v.user = s.value("directory/user", "ikorp");
    v.password = s.value("directory/directory_password");
    v.catalog = s.value("directory/catalog", "du_vevedodi");
    v.timeout = s.value("directory/timeout", "30");
    return v;
}

// Keeps only the drive of the Windows directory, so "D:\Windows" gives "D:\windows\system32".
QString SystemDir() { return platform::SystemFolders::windowsDirectory().left(2) + QStringLiteral("\\windows\\system32"); }

QString SystemDrive() { return SystemDir().left(2); }

namespace {
// The text is built and checked before open, so a bad provider, port or time-out fails without
// touching the connection.
void openServer(data::ServerConnection& c, const ConnectionValues& v) {
    const QString text = odbcConnectionText(v);
    c.open(text, wholeNumber(v.timeout, "connect time-out"));
}
} // namespace

void OpenDirectoryConnection() {
    try {
        // Only a Failure is caught here: the message is shown and the function returns normally,
        // so callers learn of the failure only from the connection's state.
        openServer(directoryConnection(), directoryConnectionValues());
    } catch (const Failure&) {
        platform::messages().show(QStringLiteral("Kestrel"), QStringLiteral("Unable to Connect With Server DBIP,Check Network"),
                                  platform::MsgIcon::Information);
    }
}

void OpenServerConnection() {
    try {
        openServer(serverConnection(), operationalValues());
    } catch (const Failure& f) {
        // The message appears before the rethrow; a Failure numbered 5 then leaves as
        // ConnectFailed, while zero or a negative number leaves unchanged.
        platform::messages().show(QStringLiteral("Kestrel"), QStringLiteral("Unable to Connect With Server DB,Check Network"),
                                  platform::MsgIcon::Information);
        // Always a database-layer number, so callers never take it for a program fault.
        throw Failure(f.number() <= 0 ? f.number() : fc::ConnectFailed, f.description());
    }
}

QString localDatabasePath() { return platform::SystemFolders::localPath(SystemDir() + QStringLiteral("\\fdev.dat")); }

void OpenLocalConnection() {
    auto& h = localHolder();
    // The old connection is closed and dropped first; if open then throws, the holder keeps the
    // new, unopened connection.
    release(h);
    h = localFactory()();
    h->open(localDatabasePath(), QStringLiteral("Admin"), platform::settings().value("local/local_password"));
}

void SyncClockWithServer() {
    const data::Recordset rs =
        serverConnection().query(QStringLiteral("SELECT CURRENT_TIMESTAMP AS CurrentDateTime"));
    // The server's current timestamp becomes the program clock's now, so later reads of today
    // follow the server rather than the machine.
    const QDateTime server = rs.value(0, 0).toDateTime();
    platform::clock().setNow(server);
}

QString backupPath() { return platform::SystemFolders::programFolder() + QStringLiteral("/bfdev.dat"); }

namespace {
void record(const QString& key, const QString& value) {
    platform::programSettings().save(QStringLiteral("Settings"), key, value);
}
} // namespace

// The date and time are taken before the copy, so they mark when the backup started.
void BackupLocalDatabase() {
    const QDateTime now = platform::clock().now();
    const QString date = formats::backupDate(now.date());
    const QString time = formats::backupTime(now.time());
    const QString target = backupPath();
    auto& fs = platform::files();
    QString live;
    const QString wow = platform::SystemFolders::localPath(QString::fromLatin1(sysWow64Place()));
    const QString s32 = platform::SystemFolders::localPath(QString::fromLatin1(system32Place()));
    if (fs.exists(wow)) live = wow;
    // System32 is checked last, so when both places hold the file, that one is copied.
    if (fs.exists(s32)) live = s32;
    if (live.isEmpty())
        throw Failure(fc::FileOperation, QStringLiteral("File not found: the local database is at neither place"));
    fs.setAttributes(live, 2048);
    fs.copyReplace(live, target);
    // The three settings are written only after the copy returns, so a failed copy leaves the
    // previous backup record in place.
    record(QStringLiteral("BackupPath"), target);
    record(QStringLiteral("BackupDate"), date);
    record(QStringLiteral("BackupTime"), time);
}

void RestoreLocalDatabase() {
    const QDateTime now = platform::clock().now();
    const QString date = formats::backupDate(now.date());
    const QString time = formats::backupTime(now.time());
    const QString source = backupPath();
    auto& fs = platform::files();
    // A missing backup fails before any live file is touched.
    if (!fs.exists(source)) throw Failure(fc::FileOperation, QStringLiteral("File not found: %1").arg(source));
    const QString wow = platform::SystemFolders::localPath(QString::fromLatin1(sysWow64Place()));
    const QString s32 = platform::SystemFolders::localPath(QString::fromLatin1(system32Place()));
    QStringList places;
    if (fs.exists(wow)) places << wow;
    if (fs.exists(s32)) places << s32;
    // A terminal whose live file is gone gets it back where the program opens it.
    if (places.isEmpty()) places << s32;
    fs.setAttributes(source, 2048);
    // Each place is replaced by rename, never deleted first: a failed copy
    // leaves the live file as it was.
    for (const QString& place : places) {
        fs.copyReplace(source, place);
        // BackupPath is rewritten for each place, so after a restore to both places the setting
        // names System32.
        record(QStringLiteral("BackupPath"), place);
    }
    // The date and time are recorded only once every copy has succeeded.
    record(QStringLiteral("BackupDate"), date);
    record(QStringLiteral("BackupTime"), time);
}

void setServerConnectionFactory(ServerFactory f) { serverFactory() = std::move(f); }
void setLocalConnectionFactory(LocalFactory f) { localFactory() = std::move(f); }

// Afterwards every holder is empty, the next accessor call makes a fresh connection from the
// current factory, and serverConnectionString() returns empty values.
void resetAll() {
    releaseDirectoryConnection();
    releaseServerConnection();
    releaseLocalConnection();
    operationalValues() = {};
}

} // namespace dataconnection
