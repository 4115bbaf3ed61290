#pragma once
// What the login-window tests share: a server connection double that answers
// the few statements and calls the login window makes, from tables the test
// fills, and records every statement with its bound values.
#include "../ui/support.h"
#include "doubles.h"
#include "environment.h"

#include "data/connection.h"
#include "data/dataconnection.h"
#include "platform/failure.h"
#include "platform/kiosk_doubles.h"
#include "platform/network.h"
#include "startup/login.h"

#include <QHash>
#include <QStringList>

namespace testing {

struct FakeServerData {
    // The rows of db_con (eight columns, read by position).
    data::Recordset dbcon;
    // Row sets of plain statements, by the table their statement reads
    // ("ver", "client_info", "sale_allow_id", "newsnotes", "EPASSWORD").
    QHash<QString, data::Recordset> tables;
    // The server clock.
    QDateTime serverTime = QDateTime(QDate(2026, 12, 15), QTime(10, 30, 0));
    // A statement or procedure whose text holds this fails (a database failure).
    QString failOn;
    bool openFails = false;
    int opens = 0;
    int closes = 0;
    // "open", "call db_con(kestrel)", "query SELECT ... [values]", "execute ... [values]".
    QStringList log;

    QStringList entries(const QString& start) const {
        QStringList out;
        for (const QString& l : log)
            if (l.startsWith(start)) out << l;
        return out;
    }
};

inline QString joinValues(const QVariantList& values) {
    QStringList s;
    for (const QVariant& v : values) s << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return s.join(QStringLiteral(", "));
}

class FakeServerConnection : public data::ServerConnection {
public:
    explicit FakeServerConnection(FakeServerData& d) : d_(d) {}
    int State() const override { return state_; }
    void Close() override {
        if (state_ == 1) ++d_.closes;
        state_ = 0;
    }
    void open(const QString&, int) override {
        if (d_.openFails) throw kestrel::Failure(kestrel::failure::ConnectFailed, "no route to host");
        state_ = 1;
        ++d_.opens;
        d_.log << QStringLiteral("open");
    }
    data::CallResult call(const QString& name, const std::vector<data::Param>& params) override {
        QStringList p;
        for (const auto& param : params)
            p << (param.direction == data::Param::Direction::Out
                      ? QStringLiteral("%1 out %2").arg(param.name).arg(param.size)
                      : QStringLiteral("%1=%2 %3").arg(param.name, param.value.toString()).arg(param.size));
        d_.log << QStringLiteral("call %1(%2)").arg(name, p.join(QStringLiteral("; ")));
        check(name);
        data::CallResult r;
        for (const auto& param : params)
            if (param.direction == data::Param::Direction::Out) r.outputs.insert(param.name, data::Value());
        if (name == QLatin1String("db_con")) r.rows = d_.dbcon;
        return r;
    }
    data::Recordset query(const QString& sql, const QVariantList& params) override {
        d_.log << QStringLiteral("query %1 [%2]").arg(sql, joinValues(params));
        check(sql);
        if (sql.contains(QLatin1String("CURRENT_TIMESTAMP")))
            return data::Recordset({"CurrentDateTime"}, {{data::Value(QVariant(d_.serverTime))}});
        for (auto it = d_.tables.cbegin(); it != d_.tables.cend(); ++it)
            if (sql.contains(QStringLiteral("FROM ") + it.key() + QLatin1Char(' ')) ||
                sql.endsWith(QStringLiteral("FROM ") + it.key()))
                return it.value();
        return {};
    }
    qint64 execute(const QString& sql, const QVariantList& params) override {
        d_.log << QStringLiteral("execute %1 [%2]").arg(sql, joinValues(params));
        check(sql);
        return 1;
    }

private:
    void check(const QString& text) {
        if (state_ != 1) throw kestrel::Failure(kestrel::failure::ConnectionClosed, "The connection is closed");
        if (!d_.failOn.isEmpty() && text.contains(d_.failOn))
            throw kestrel::Failure(kestrel::failure::CommandFailed, "The server failed the statement");
    }
    FakeServerData& d_;
    int state_ = 0;
};

inline data::Value text(const char* s) { return s ? data::Value(QVariant(QString::fromUtf8(s))) : data::Value(); }

// db_con's one row: position 0 unused, then provider, host, port, user,
// password, catalog and time-out.
inline data::Recordset dbconRow(const QString& host = QStringLiteral("10.1.2.3")) {
    return data::Recordset({"id", "provider", "host", "port", "uid", "pwd", "catalog", "timeout"},
                           {{text("1"), text("sqloledb"), data::Value(QVariant(host)), text("1433"), text("kterm"),
                             text("secret"), text("kestrel"), text("5")}});
}

inline data::Recordset versionRow(const char* vers, const char* umethod = "auto") {
    return data::Recordset({"vers", "umethod"}, {{text(vers), text(umethod)}});
}

// A window test's terminal: temporary folders with the installed local file,
// the kiosk services, the messages, a fixed screen, a network that is up and
// the fake server behind both server connections.
struct LoginFixture {
    TerminalEnvironment env;
    ScopedScreen screen;
    platform::ScopedKioskDoubles kiosk;
    ScopedMessages msgs;
    std::shared_ptr<platform::FixedNetworkState> net = std::make_shared<platform::FixedNetworkState>(true);
    FakeServerData server;
    QList<int> ended;

    LoginFixture() {
        env.installLocalDatabase();
        env.settings().set("directory/directory_host", "127.0.0.1");
        env.settings().set("directory/directory_password", "dirpw");
        platform::installNetwork(net);
        dataconnection::setServerConnectionFactory([this] { return std::make_unique<FakeServerConnection>(server); });
        dataconnection::resetAll();
        kiosk.policies->values.insert(platform::Policy::NoRun, 1);
        startup::setProgramEnd([this](int code) { ended << code; });
        registerPlainWindow("main");
    }
    ~LoginFixture() {
        closeAllWindows();
        ui::windows().removeFactory(QStringLiteral("regmain"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dataconnection::resetAll();
        startup::setProgramEnd([](int) {});
        platform::installNetwork(std::make_shared<platform::SystemNetworkState>());
    }
};

} // namespace testing
