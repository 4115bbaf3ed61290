#pragma once
// A sale screen's world for the window tests and the screen renderer: a
// terminal with its local file, a fake operational server that answers the
// statements of the sale screen's load, balance refresh and exit, and the
// values of a logged-in agent.
#include "doubles.h"
#include "environment.h"
#include "data/calculation.h"
#include "data/connection.h"
#include "data/dataconnection.h"
#include "data/state.h"
#include "platform/clock.h"
#include "platform/failure.h"

#include <QVariantList>
#include <memory>
#include <optional>

namespace testing {

struct FakeSaleServerData {
    // Today's newest product_tab row: open prices of 10 and 5 grams (none: no row).
    std::optional<std::pair<QString, QString>> openPrices;
    std::optional<QString> amount;  // client_info.amount of the agent (none: no row)
    bool fail = false;              // every statement fails as a lost network
    struct Statement {
        QString sql;
        QVariantList params;
    };
    QList<Statement> executed;      // statements that change rows
    QList<Statement> queried;
};

class FakeSaleServer : public data::ServerConnection {
public:
    explicit FakeSaleServer(FakeSaleServerData& d) : d_(d) {}
    int State() const override { return state_; }
    void Close() override { state_ = 0; }
    void open(const QString&, int) override { state_ = 1; }
    data::CallResult call(const QString&, const std::vector<data::Param>&) override { return {}; }
    data::Recordset query(const QString& sql, const QVariantList& params) override {
        check();
        d_.queried.append({sql, params});
        using data::Value;
        if (sql.contains(QLatin1String("CURRENT_TIMESTAMP")))
            return data::Recordset({"CurrentDateTime"}, {{Value(platform::clock().now())}});
        if (sql.contains(QLatin1String("product_tab"))) {
            if (!d_.openPrices) return data::Recordset({"openprice10", "openprice5"}, {});
            return data::Recordset({"openprice10", "openprice5"},
                                   {{Value(d_.openPrices->first), Value(d_.openPrices->second)}});
        }
        if (sql.contains(QLatin1String("client_info"))) {
            if (!d_.amount) return data::Recordset({"amount"}, {});
            return data::Recordset({"amount"}, {{Value(*d_.amount)}});
        }
        return {};
    }
    qint64 execute(const QString& sql, const QVariantList& params) override {
        check();
        d_.executed.append({sql, params});
        return 1;
    }

private:
    void check() const {
        if (state_ != 1) throw kestrel::Failure(kestrel::failure::ConnectionClosed, "closed");
        if (d_.fail) throw kestrel::Failure(kestrel::failure::CommandFailed, "network down");
    }
    FakeSaleServerData& d_;
    int state_ = 0;
};

// Installs the fake server, lays down the local file with an enrolled
// identity, and fills the login values of an agent allowed both boards.
class SaleWorld {
public:
    SaleWorld() {
        env.settings().set("local/scramble_key", "23");
        env.settings().set("firm/firm_name_line", "Kestrel Coin Traders Pvt. Ltd.");
        env.installLocalDatabase();
        dataconnection::setServerConnectionFactory([this] { return std::make_unique<FakeSaleServer>(server); });
        dataconnection::resetAll();
        dataconnection::setServerConnectionString({"sqloledb", "127.0.0.1", "3306", "kterm", "pw", "kestrel", "5"});
        dataconnection::OpenLocalConnection();
        dataconnection::OpenServerConnection();
        using calculation::ScrambleIdentity;
        dataconnection::localConnection().execute(
            "INSERT INTO setting (brand_name, panid, idprefix, id, outlet_name) VALUES (?, ?, ?, ?, ?)",
            {ScrambleIdentity("KESTREL"), ScrambleIdentity("PAN0042"), ScrambleIdentity("KC "),
             ScrambleIdentity("T1042"), ScrambleIdentity("Outlet")});
        auto& login = state::login();
        login = {};
        login.clientid = "C1042";
        login.panid = "PAN0042";
        login.stockistid = "S7";
        login.stockist = "Stockist Seven";
        login.amount = 2500.5;
        login.claim_limit = 120;
        login.sale_5gm = "y";
        login.sale_10gm = "y";
        login.news = "Welcome to the flash sale";
        state::sale() = {};
        state::slips() = {};
        server.openPrices = {{"1634.50", "812.00"}};
        server.amount = "2500.50";
    }
    ~SaleWorld() { dataconnection::resetAll(); }

    // A declared result of today in the local table.
    void addLocalResult(int drawNo, int weight, const QString& drawTime, const QString& sprice,
                        const QString& result) {
        dataconnection::localConnection().execute(
            "INSERT INTO result_details (DRAW_NO, RDATE, WEIGHT, GAME_TYPE, RESULT, SPRICE, DRAW_TIME, BONUS) "
            "VALUES (?, ?, ?, 'SILVER', ?, ?, ?, '0')",
            {drawNo, platform::clock().today(), weight, result, sprice, drawTime});
    }

    TerminalEnvironment env;
    FakeSaleServerData server;
};

} // namespace testing
