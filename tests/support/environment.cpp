/*
 * Builds a throwaway terminal in a temporary folder that is removed with the object. The
 * constructor makes the C: and program folders and fills in-memory deployment settings with their
 * paths. It then installs the file, network, program-settings and data-connection services and
 * calls resetAll; the destructor calls resetAll again and installs empty settings. The server
 * helpers read KESTREL_TEST_SERVER_DIR/server.env afresh on every call, so a test can check
 * serverAvailable() before calling useServer() to point both the directory and the operational
 * connection at the reference server.
 */
#include "environment.h"

#include "data/dataconnection.h"
#include "data/odbc.h"
#include "data/sqlite.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/network.h"
#include "platform/program_settings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>

#ifndef KESTREL_SOURCE_DIR
#error "KESTREL_SOURCE_DIR must name the source tree"
#endif

namespace testing {

TerminalEnvironment::TerminalEnvironment() : settings_(std::make_shared<platform::MapDeploymentSettings>()) {
    QDir d(dir_.path());
    d.mkpath("c/Windows/System32");
    d.mkpath("c/Windows/SysWOW64");
    d.mkpath("program");
    settings_->set("system/root", root());
    settings_->set("system/program_folder", programFolder());
    settings_->set("system/drive", "C:");
    settings_->set("network/count_loopback", "yes");
    settings_->set("providers/sqloledb", "MariaDB Unicode");
    platform::installSettings(settings_);
    platform::installProgramSettings(std::make_shared<platform::MemoryProgramSettingsStore>());
    platform::installFiles(std::make_shared<platform::LocalFileSystem>());
    platform::installNetwork(std::make_shared<platform::SystemNetworkState>());
    dataconnection::setServerConnectionFactory([] { return std::make_unique<data::OdbcConnection>(); });
    dataconnection::setLocalConnectionFactory([] { return std::make_unique<data::SqliteConnection>(); });
    dataconnection::resetAll();
}

TerminalEnvironment::~TerminalEnvironment() {
    dataconnection::resetAll();
    platform::installSettings(std::make_shared<platform::MapDeploymentSettings>());
}

QString TerminalEnvironment::root() const { return dir_.path() + "/c"; }
QString TerminalEnvironment::programFolder() const { return dir_.path() + "/program"; }
QString TerminalEnvironment::system32() const { return root() + "/Windows/System32"; }
QString TerminalEnvironment::sysWow64() const { return root() + "/Windows/SysWOW64"; }

QString TerminalEnvironment::installLocalDatabase(const QString& path) {
    // An empty path means System32/fdev.dat under the fake root. Any existing file is removed
    // first, so every call starts from the SQL script alone.
    const QString target = path.isEmpty() ? system32() + "/fdev.dat" : path;
    QFile::remove(target);
    QFile sqlFile(QStringLiteral(KESTREL_SOURCE_DIR "/install/fdev.sql"));
    if (!sqlFile.open(QIODevice::ReadOnly))
        throw kestrel::Failure(kestrel::failure::FileOperation, "install/fdev.sql missing");
    const QString script = QString::fromUtf8(sqlFile.readAll());
    {
        // Create the empty file first: the connection never creates one.
        QFile f(target);
        f.open(QIODevice::WriteOnly);
    }
    data::SqliteConnection c;
    // The file is opened as Admin with an empty password, and the whole script runs on it; the
    // connection is closed before the path is returned.
    c.open(target, "Admin", "");
    c.executeScript(script);
    c.Close();
    return target;
}

namespace {
QHash<QString, QString> readEnv() {
    QHash<QString, QString> out;
    const QString dir = qEnvironmentVariable("KESTREL_TEST_SERVER_DIR");
    // An unset variable or an unreadable file gives an empty map, which serverAvailable reads as
    // no server.
    if (dir.isEmpty()) return out;
    QFile f(dir + "/server.env");
    if (!f.open(QIODevice::ReadOnly)) return out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int eq = line.indexOf('=');
        // Only lines with a '=' after at least one character count. The key is everything before
        // the first '=', so "A=b=c" gives key A and value "b=c". Lines with no '=', or that start
        // with one, are skipped, and a later duplicate key replaces the earlier one.
        if (eq > 0) out.insert(line.left(eq), line.mid(eq + 1));
    }
    return out;
}
} // namespace

bool TerminalEnvironment::serverAvailable() { return !readEnv().isEmpty(); }

// A key missing from server.env, or a missing file, gives an empty string.
QString TerminalEnvironment::serverValue(const QString& key) { return readEnv().value(key); }

QString TerminalEnvironment::adminConnectionText(const QString& database) {
    // %1 is the socket path from server.env and %2 the database, so the administrator connects
    // through the local socket rather than the TCP port.
    return QStringLiteral("DRIVER={MariaDB Unicode};SOCKET=%1;UID=root;DATABASE=%2;OPTION=67108864;")
        .arg(serverValue("KESTREL_SERVER_SOCKET"), database);
}

void TerminalEnvironment::useServer() {
    settings_->set("directory/directory_host", "127.0.0.1");
    settings_->set("directory/port", serverValue("KESTREL_SERVER_PORT"));
    settings_->set("directory/directory_password", serverValue("KESTREL_DIRECTORY_PASSWORD"));
    settings_->set("directory/timeout", "5");
    dataconnection::ConnectionValues v;
    v.provider = "SQLOLEDB";
    v.host = "127.0.0.1";
    v.port = serverValue("KESTREL_SERVER_PORT");
    v.user = serverValue("KESTREL_OPERATIONAL_USER");
    v.password = serverValue("KESTREL_OPERATIONAL_PASSWORD");
    v.catalog = serverValue("KESTREL_OPERATIONAL_CATALOG");
    v.timeout = "5";
    dataconnection::setServerConnectionString(v);
}

void adminExec(const QString& sql, const QString& database) {
    data::OdbcConnection c;
    // Each call opens its own administrator connection with a timeout of 5; the connection goes
    // out of scope when the function returns.
    c.open(TerminalEnvironment::adminConnectionText(database), 5);
    c.execute(sql);
}

} // namespace testing
