#pragma once
// A terminal laid out in a temporary folder: deployment settings in memory,
// the folder standing for drive C: with its Windows folders, the program
// folder, and (on request) the installed local database file. When the
// reference server of the test run is up, the settings reach it.
#include "platform/settings.h"

#include <QTemporaryDir>
#include <memory>

namespace testing {

class TerminalEnvironment {
public:
    TerminalEnvironment();
    ~TerminalEnvironment();

    platform::MapDeploymentSettings& settings() { return *settings_; }
    QString root() const;          // the folder standing for C:
    QString programFolder() const; // the program's own folder
    QString system32() const;
    QString sysWow64() const;
    // Lays down a fresh local database file at path (default: System32).
    QString installLocalDatabase(const QString& path = {});

    // True when the test run's reference server is up (KESTREL_TEST_SERVER_DIR).
    static bool serverAvailable();
    // A value of the server's server.env.
    static QString serverValue(const QString& key);
    // A connection text for the server's administrator (setting up test data).
    static QString adminConnectionText(const QString& database = QStringLiteral("kestrel"));
    // The operational database values, as db_con gives them.
    void useServer();

private:
    QTemporaryDir dir_;
    std::shared_ptr<platform::MapDeploymentSettings> settings_;
};

// Runs one statement (or several) on the server as its administrator.
void adminExec(const QString& sql, const QString& database = QStringLiteral("kestrel"));

} // namespace testing
