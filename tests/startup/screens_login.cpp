// The login window in its states and the Windows-settings window for the
// screen renderer. The kiosk services are doubles; while a login picture is
// made a small fake server answers the directory and the version; otherwise
// the fake server of the sale screen's pictures stands behind the connection,
// with the same values, so the pictures made after these stay as they are.
#include "catalog.h"
#include "test_login_fakes.h"
#include "../sale/sale_world.h"

#include "data/calculation.h"
#include "data/sqlite.h"
#include "platform/kiosk_doubles.h"
#include "startup/login.h"
#include "startup/regmain.h"

#include <QFile>
#include <QLineEdit>

namespace {

struct LoginWorld {
    platform::ScopedKioskDoubles kiosk;
    testing::FakeServerData login;
    testing::FakeSaleServerData sale;
    bool loginServer = false;

    LoginWorld() {
        kiosk.policies->values.insert(platform::Policy::NoRun, 1);
        login.dbcon = testing::dbconRow();
        login.tables["ver"] = testing::versionRow(platform::programVersion());
        sale.openPrices = {{"1634.50", "812.00"}};
        sale.amount = "2500.50";
        startup::setProgramEnd([](int) {});
    }
};

LoginWorld& world() {
    static LoginWorld w;
    return w;
}

// The local file's setting rows, kept while a picture needs others.
struct SettingRows {
    QList<QVariantList> rows;
};

SettingRows takeSettingRows() {
    SettingRows s;
    const data::Recordset rs = dataconnection::localConnection().query(
        "SELECT brand_name, panid, idprefix, id, outlet_name FROM setting");
    for (int r = 0; r < rs.size(); ++r) {
        QVariantList row;
        for (int c = 0; c < 5; ++c) row << rs.value(r, c).textOrEmpty();
        s.rows << row;
    }
    dataconnection::localConnection().execute("DELETE FROM setting");
    return s;
}

void putBack(const SettingRows& s) {
    dataconnection::localConnection().execute("DELETE FROM setting");
    for (const QVariantList& row : s.rows)
        dataconnection::localConnection().execute(
            "INSERT INTO setting (brand_name, panid, idprefix, id, outlet_name) VALUES (?, ?, ?, ?, ?)", row);
}

// The login window after "Enter-F2" on a terminal enrolled (or not) and a
// server of the given version.
QWidget* connected(bool enrolled, const char* serverVersion) {
    LoginWorld& w = world();
    const dataconnection::ConnectionValues values = dataconnection::serverConnectionString();
    dataconnection::releaseDirectoryConnection();
    dataconnection::releaseServerConnection();
    const QString file = dataconnection::localDatabasePath();
    if (!QFile::exists(file)) {
        QFile sql(QStringLiteral(KESTREL_SOURCE_DIR "/install/fdev.sql"));
        sql.open(QIODevice::ReadOnly);
        QFile(file).open(QIODevice::WriteOnly);
        data::SqliteConnection c;
        c.open(file, "Admin", "");
        c.executeScript(QString::fromUtf8(sql.readAll()));
        c.Close();
    }
    w.login.tables["ver"] = testing::versionRow(serverVersion);
    // The directory's address as a deployment gives it (the fake server ignores it).
    if (auto* s = dynamic_cast<platform::MapDeploymentSettings*>(&platform::settings())) {
        s->set("directory/directory_host", "127.0.0.1");
        s->set("directory/directory_password", "dirpw");
    }
    w.loginServer = true;
    dataconnection::setServerConnectionFactory([&w]() -> std::unique_ptr<data::ServerConnection> {
        if (w.loginServer) return std::make_unique<testing::FakeServerConnection>(w.login);
        return std::make_unique<testing::FakeSaleServer>(w.sale);
    });
    dataconnection::OpenLocalConnection();
    const SettingRows kept = takeSettingRows();
    if (enrolled) {
        using calculation::ScrambleIdentity;
        dataconnection::localConnection().execute(
            "INSERT INTO setting (brand_name, panid, idprefix, id, outlet_name) VALUES (?, ?, ?, ?, ?)",
            {ScrambleIdentity("Kestrel"), ScrambleIdentity("ABCDE1234F"), ScrambleIdentity("KT"),
             ScrambleIdentity("A1001"), ScrambleIdentity("Outlet")});
    }
    startup::registerLogin();
    auto& login = startup::login();
    login.showWindow();
    login.play_Click();
    putBack(kept);
    dataconnection::releaseDirectoryConnection();
    dataconnection::releaseServerConnection();
    dataconnection::setServerConnectionString(values);
    w.loginServer = false;
    return &login;
}

} // namespace

KESTREL_SCREEN(login, "login") {
    world();
    startup::registerLogin();
    return &startup::login();
}

KESTREL_SCREEN(login_enrolment, "login-enrolment") { return connected(false, platform::programVersion()); }

KESTREL_SCREEN(login_fields, "login-fields") {
    auto* w = static_cast<startup::Login*>(connected(true, platform::programVersion()));
    w->PASS()->setText("AB12CD34EF");
    return w;
}

KESTREL_SCREEN(login_update, "login-update") { return connected(true, "99.0"); }

KESTREL_SCREEN(regmain, "regmain") {
    world();
    return &startup::regmain();
}
