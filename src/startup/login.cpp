/*
 * Runs the login screen. At load it checks the drive and that only one copy is running. Play
 * connects to the databases and then shows one of three things: the enrolment fields, the login
 * fields, or only the update button. A scanned password then logs an agent in and opens the sale
 * screen; the screen also offers update, power-off and exit. An event filter on the window and on
 * every child sends function keys to Form_KeyDown, feeds the password box to the scanner one
 * character at a time, and filters what the other boxes accept. released_ records whether the
 * shell lock is already settled, so the destructor gives it back only once.
 */
#include "login.h"

#include "login_texts.h"
#include "maintenance.h"

#include "data/terminal_data.h"
#include "data/calculation.h"
#include "data/dataconnection.h"
#include "data/state.h"
#include "logic/formats.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/kiosk_autostart.h"
#include "platform/kiosk_policy_store.h"
#include "platform/kiosk_power.h"
#include "platform/kiosk_shell_lock.h"
#include "platform/kiosk_single_instance.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/update_engine.h"
#include "ui/design.h"
#include "ui/module1.h"
#include "ui/pictures.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

namespace startup {

using kestrel::Failure;
using platform::MsgIcon;
using ui::Kind;

namespace {

// Holds the call that ends the program, which defaults to QCoreApplication::exit. setProgramEnd
// replaces it, and every endProgram goes through whatever was set last.
ProgramEnd& programEnd() {
    static ProgramEnd end = [](int code) { QCoreApplication::exit(code); };
    return end;
}

// Both message helpers use the same Kestrel title and differ only in their icon.
void info(const QString& text) { platform::messages().show(QStringLiteral("Kestrel"), text, MsgIcon::Information); }
void critical(const QString& text) { platform::messages().show(QStringLiteral("Kestrel"), text, MsgIcon::Critical); }

// The enrolment group is shown together when the terminal has no settings row, and hidden again
// after a successful enrolment.
const QStringList kEnrolmentFields = {"Label3", "txtpan", "outn", "outlet", "ac", "tid", "lblpas", "tpass", "ok"};
// The login group is shown when the program and server versions match, and hidden while an update
// is offered.
const QStringList kLoginFields = {"lbluser", "lblpass", "btnlogin", "LOGINID", "PASS"};

// The key rule of the outlet, agent-code and password boxes: Backspace, Tab,
// letters and digits pass; every other character is dropped.
bool lettersRule(QChar c) {
    // Code 8 is Backspace and 9 is Tab. Only ASCII letters and digits pass besides these, so
    // spaces, punctuation and accented letters are refused.
    const ushort u = c.unicode();
    return u == 8 || u == 9 || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

// The first row's value of a column as text; a missing value fails (a program fault).
QString textOf(const data::Recordset& rs, const char* column) { return rs.value(0, QString::fromLatin1(column)).text(); }

// A code matches only when both sides are present and not empty.
bool codeMatches(const QString& typed, const data::Value& stored) {
    // An empty typed code or a null stored value fails, so two empty sides never match. Only the
    // stored side is trimmed before the compare.
    if (typed.isEmpty() || stored.isNull()) return false;
    return typed == stored.textOrEmpty().trimmed();
}

} // namespace

void setProgramEnd(ProgramEnd end) { programEnd() = std::move(end); }
// With the default callback, QCoreApplication::exit only ends the event loop, so every caller
// returns right after endProgram.
void endProgram(int code) { programEnd()(code); }

// Laid out in 1024x768 design units, which ResizeForm scales in load. The enrolment, login and
// progress controls start hidden. updatev and lblupdate start disabled and are enabled only when
// Play finds a different server version.
ui::DesignTable loginDesign() {
    ui::DesignTable t;
    t.window.name = QStringLiteral("login");
    t.window.geometry = QRect(0, 0, 1024, 768);
    t.window.maximized = true;
    t.window.back = QColor(12, 36, 78);
    const ui::FontDesign action{QStringLiteral("Arial"), 12, true};
    const ui::FontDesign field{QStringLiteral("Arial"), 12, true};
    const ui::FontDesign box{QStringLiteral("Arial"), 12};
    const QColor white(255, 255, 255), gold(255, 204, 0);
    t.controls = {
        {.name = "logo", .kind = Kind::Picture, .geometry = {392, 40, 240, 60}},
        {.name = "play", .kind = Kind::Picture, .geometry = {142, 600, 150, 56}, .pointer = true},
        {.name = "lblplay", .kind = Kind::Label, .geometry = {142, 660, 150, 24}, .caption = texts::enterF2,
         .font = action, .fore = white, .pointer = true, .align = Qt::AlignCenter},
        {.name = "updatev", .kind = Kind::Picture, .geometry = {342, 600, 150, 56}, .enabled = false,
         .pointer = true},
        {.name = "lblupdate", .kind = Kind::Label, .geometry = {342, 660, 150, 24}, .caption = texts::updateF4,
         .font = action, .fore = white, .enabled = false, .pointer = true, .align = Qt::AlignCenter},
        {.name = "shutdown", .kind = Kind::Picture, .geometry = {542, 600, 150, 56}, .pointer = true},
        {.name = "lblshut", .kind = Kind::Label, .geometry = {542, 660, 150, 24}, .caption = texts::powerF6,
         .font = action, .fore = white, .pointer = true, .align = Qt::AlignCenter},
        {.name = "exita", .kind = Kind::Picture, .geometry = {742, 600, 150, 56}, .pointer = true},
        {.name = "lblexit", .kind = Kind::Label, .geometry = {742, 660, 150, 24}, .caption = texts::exitF7,
         .font = action, .fore = white, .pointer = true, .align = Qt::AlignCenter},
        {.name = "Label2", .kind = Kind::Label, .geometry = {900, 736, 40, 20}, .caption = texts::verCaption,
         .font = box, .fore = white},
        {.name = "ver", .kind = Kind::Label, .geometry = {944, 736, 70, 20},
         .caption = QString::fromLatin1(platform::programVersion()), .font = box, .fore = white},
        {.name = "lblwait", .kind = Kind::Label, .geometry = {262, 540, 500, 30}, .caption = texts::connecting,
         .font = {QStringLiteral("Arial"), 14, true}, .fore = gold, .visible = false, .align = Qt::AlignCenter},
        // Enrolment fields.
        {.name = "Label3", .kind = Kind::Label, .geometry = {292, 180, 170, 28}, .caption = texts::panNo,
         .font = field, .fore = white, .visible = false, .align = Qt::AlignRight | Qt::AlignVCenter},
        {.name = "txtpan", .kind = Kind::TextBox, .geometry = {472, 180, 260, 28}, .font = box, .visible = false},
        {.name = "outn", .kind = Kind::Label, .geometry = {292, 220, 170, 28}, .caption = texts::outletName,
         .font = field, .fore = white, .visible = false, .align = Qt::AlignRight | Qt::AlignVCenter},
        {.name = "outlet", .kind = Kind::TextBox, .geometry = {472, 220, 260, 28}, .font = box, .visible = false},
        {.name = "ac", .kind = Kind::Label, .geometry = {292, 260, 170, 28}, .caption = texts::agentCode,
         .font = field, .fore = white, .visible = false, .align = Qt::AlignRight | Qt::AlignVCenter},
        {.name = "tid", .kind = Kind::TextBox, .geometry = {472, 260, 260, 28}, .font = box, .visible = false},
        {.name = "lblpas", .kind = Kind::Label, .geometry = {292, 300, 170, 28}, .caption = texts::password,
         .font = field, .fore = white, .visible = false, .align = Qt::AlignRight | Qt::AlignVCenter},
        {.name = "tpass", .kind = Kind::TextBox, .geometry = {472, 300, 260, 28}, .font = box, .visible = false},
        {.name = "ok", .kind = Kind::Button, .geometry = {532, 344, 140, 36}, .caption = texts::actTerminal,
         .font = field, .back = gold, .visible = false, .pointer = true},
        // Login fields.
        {.name = "lbluser", .kind = Kind::Label, .geometry = {262, 410, 200, 28}, .caption = texts::panId,
         .font = field, .fore = white, .visible = false, .align = Qt::AlignRight | Qt::AlignVCenter},
        {.name = "LOGINID", .kind = Kind::TextBox, .geometry = {472, 410, 260, 28}, .font = box, .visible = false},
        {.name = "lblpass", .kind = Kind::Label, .geometry = {262, 450, 200, 28},
         .caption = texts::scanLoginPassword, .font = field, .fore = white, .visible = false,
         .align = Qt::AlignRight | Qt::AlignVCenter},
        {.name = "PASS", .kind = Kind::TextBox, .geometry = {472, 450, 260, 28}, .font = box, .visible = false},
        {.name = "btnlogin", .kind = Kind::Button, .geometry = {552, 494, 100, 36}, .caption = texts::loginButton,
         .font = field, .back = gold, .visible = false, .pointer = true},
        {.name = "winset", .kind = Kind::TextBox, .geometry = {40, 736, 160, 24}, .font = box, .visible = false},
        // Update progress.
        {.name = "lblp", .kind = Kind::Label, .geometry = {262, 540, 250, 24}, .caption = texts::downloaded,
         .font = box, .fore = white, .visible = false},
        {.name = "lblr", .kind = Kind::Label, .geometry = {512, 540, 250, 24}, .caption = texts::received,
         .font = box, .fore = white, .visible = false},
    };
    return t;
}

Login::Login() : Form(loginDesign()), scan_(calculation::card_sites::loginCard()) {
    control<ui::Picture>("logo")->setPixmap(ui::pictures::logo());
    control<ui::Picture>("play")->setPixmap(ui::pictures::roundButton(QColor(0, 160, 0)));
    control<ui::Picture>("updatev")->setPixmap(ui::pictures::roundButton(QColor(0, 96, 200)));
    control<ui::Picture>("shutdown")->setPixmap(ui::pictures::roundButton(QColor(200, 120, 0)));
    control<ui::Picture>("exita")->setPixmap(ui::pictures::roundButton(QColor(200, 0, 0)));
    // The progress bar is created here rather than in the design table, so load has to set its
    // scaled geometry by hand.
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setGeometry(262, 570, 500, 20);
    bar->hide();
    // LOGINID is filled from the settings row and PASS is filled only through PASS_KeyPress, so
    // neither box takes typing directly.
    LOGINID()->setReadOnly(true);
    PASS()->setReadOnly(true);
    PASS()->setEchoMode(QLineEdit::Password);
    tpass()->setEchoMode(QLineEdit::Password);
    winset()->setEchoMode(QLineEdit::Password);
    winset()->setToolTip(texts::enterPassword);

    // Each name is tried as a picture first and then as a label, so a picture and its caption
    // reach the same slot. A name with neither kind of control is skipped.
    auto clicked = [this](const char* name, void (Login::*slot)()) {
        if (auto* p = control<ui::Picture>(QString::fromLatin1(name)))
            connect(p, &ui::Picture::clicked, this, slot);
        else if (auto* l = control<ui::Label>(QString::fromLatin1(name)))
            connect(l, &ui::Label::clicked, this, slot);
    };
    clicked("play", &Login::play_Click);
    clicked("lblplay", &Login::play_Click);
    clicked("updatev", &Login::updatev_Click);
    clicked("lblupdate", &Login::updatev_Click);
    clicked("shutdown", &Login::shutdown_Click);
    clicked("lblshut", &Login::shutdown_Click);
    clicked("exita", &Login::exita_Click);
    clicked("lblexit", &Login::exita_Click);
    // The update object reports progress and then emits settled once; both handlers below only
    // update this window.
    update_ = new platform::SoftwareUpdate(this);
    connect(update_, &platform::SoftwareUpdate::progress, this, [this](const platform::UpdateProgress& p) {
        ProgressBar1()->setRange(0, p.maximum);
        ProgressBar1()->setValue(p.value);
        control<QLabel>("lblr")->setText(p.receivedText);
        control<QLabel>("lblp")->setText(p.downloadedText);
    });
    // The pointer comes back and the progress goes before the final message.
    connect(update_, &platform::SoftwareUpdate::settled, this, [this](bool) {
        QGuiApplication::restoreOverrideCursor();
        showOnly({}, {"ProgressBar1", "lblr", "lblp"});
    });
    connect(ok(), &QPushButton::clicked, this, &Login::ok_Click);
    connect(btnlogin(), &QPushButton::clicked, this, &Login::btnlogin_Click);

    // Every key reaches the window's key map before the control that has the focus.
    installEventFilter(this);
    // Filters are installed only on the children that exist at this point. ProgressBar1 is created
    // above, so it is covered.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Every path that has already given the lock back, or that must leave it alone, sets released_.
// The shell is therefore released here at most once.
Login::~Login() {
    // Unloading gives the shell back.
    if (!released_) platform::releaseShellAtUnload(platform::shellLock());
}

QLabel* Login::ver() const { return control<QLabel>("ver"); }
QLabel* Login::lblwait() const { return control<QLabel>("lblwait"); }
QLineEdit* Login::txtpan() const { return control<QLineEdit>("txtpan"); }
QLineEdit* Login::outlet() const { return control<QLineEdit>("outlet"); }
QLineEdit* Login::tid() const { return control<QLineEdit>("tid"); }
QLineEdit* Login::tpass() const { return control<QLineEdit>("tpass"); }
QPushButton* Login::ok() const { return control<QPushButton>("ok"); }
QLineEdit* Login::LOGINID() const { return control<QLineEdit>("LOGINID"); }
QLineEdit* Login::PASS() const { return control<QLineEdit>("PASS"); }
QPushButton* Login::btnlogin() const { return control<QPushButton>("btnlogin"); }
QLineEdit* Login::winset() const { return control<QLineEdit>("winset"); }
QProgressBar* Login::ProgressBar1() const { return control<QProgressBar>("ProgressBar1"); }
// showOnly checks this result, so a name with no control behind it is skipped.
QWidget* Login::item(const QString& name) const { return control<QWidget>(name); }

// Hiding runs before showing, so a name that appears in both lists ends up shown.
void Login::showOnly(const QStringList& show, const QStringList& hide) {
    for (const QString& n : hide)
        if (QWidget* w = item(n)) w->hide();
    for (const QString& n : show)
        if (QWidget* w = item(n)) w->show();
}

void Login::load() {
    // The scanner starts fresh on each load, so part of a card read during an earlier visit is not
    // carried over.
    scan_.reset();
    // The program runs only from drive C:. Anywhere else it tells the agent and ends before any
    // resize or shell lock happens.
    if (dataconnection::SystemDrive() != QLatin1String("C:")) {
        info(texts::notOnDriveC);
        // The program ends here: the shell was never locked, and no unloading runs.
        released_ = true;
        endProgram(0);
        return;
    }
    Module1::ResizeForm(*this, design());
    // The same ratios ResizeForm used are applied here. For example, with an x_ratio of 1.25 the
    // left edge 262 becomes qRound(327.5), which is 328.
    ProgressBar1()->setGeometry(qRound(262 * Module1::x_ratio), qRound(570 * Module1::y_ratio),
                                qRound(500 * Module1::x_ratio), qRound(20 * Module1::y_ratio));
    // The shell is locked before the single-instance check. A second copy then sets released_, so
    // its destructor leaves the lock with the copy that is running.
    platform::lockShellAtLoad(platform::shellLock());
    try {
        if (platform::singleInstance().isAlreadyRunning()) {
            critical(texts::alreadyRunning);
            // The lock stays with the copy that runs.
            released_ = true;
            endProgram(0);
            return;
        }
        // A failure here is only reported, and the window stays up so that Play can try again.
        if (dataconnection::localConnection().State() == 0) dataconnection::OpenLocalConnection();
    } catch (const Failure& f) {
        info(f.description());
    }
}

void Login::play_Click() {
    // Nothing is shown and nothing is connected while there is no internet connection.
    if (!calculation::IsInternetConnected()) {
        info(texts::checkInternet);
        return;
    }
    lblwait()->show();
    // The yield lets the wait label paint. If the window closed in the meantime, alive is false
    // and the handler stops.
    ui::StillOpen alive(this);
    ui::yield();
    if (!alive) return;
    try {
        if (dataconnection::localConnection().State() == 0) dataconnection::OpenLocalConnection();
        if (dataconnection::directoryConnection().State() == 0) dataconnection::OpenDirectoryConnection();
        const data::Recordset dbcon = terminal_data::dbCon();
        // Column 2 of the first dbcon row is kept as the server host for a later update start.
        // With no row, the host from earlier stays.
        if (!dbcon.empty()) server_host_ = dbcon.value(0, 2).textOrEmpty();
        // The directory connection is given back as soon as dbcon has been read, and the server
        // connection string is built from those same rows.
        dataconnection::releaseDirectoryConnection();
        dataconnection::setServerConnectionString(dataconnection::connectionValuesFromDbCon(dbcon, server_host_));
        if (dataconnection::serverConnection().State() == 0) dataconnection::OpenServerConnection();
        dataconnection::SyncClockWithServer();

        const data::Recordset setting = terminal_data::settingPanid();
        // No settings row means the terminal is not enrolled, so only the enrolment fields appear.
        if (setting.empty()) {
            showOnly(kEnrolmentFields, {});
            lblwait()->hide();
            return;
        }
        const data::Recordset version = terminal_data::serverVersion();
        const QString vers = textOf(version, "vers").trimmed();
        // The ver label shows this program's version, so any difference from the server's vers,
        // whether newer or older, offers an update.
        if (ver()->text().trimmed() != vers) {
            lblwait()->hide();
            update_method_ = version.value(0, "umethod").textOrEmpty().trimmed();
            // No agent logs in with an outdated program: the login fields go too.
            update_offered_ = true;
            showOnly({}, kLoginFields);
            info(texts::updateSoftware);
            item("updatev")->setEnabled(true);
            item("lblupdate")->setEnabled(true);
            return;
        }
        update_offered_ = false;
        // Label3 and txtpan are hidden in case an earlier Play showed the enrolment fields.
        showOnly(kLoginFields, {"Label3", "txtpan", "lblwait"});
        // The stored panid goes through ScrambleIdentity before it is shown, just as enrolment's
        // values went through it before they were stored.
        LOGINID()->setText(calculation::ScrambleIdentity(setting.value(0, "panid").textOrEmpty()));
        // Focus goes to PASS, so the scanned characters arrive through the event filter.
        PASS()->setFocus();
    } catch (const Failure&) {
        critical(texts::connectionError);
        if (alive) lblwait()->hide();
    }
}

void Login::PASS_KeyPress(QChar key) {
    // Each character is fed to the scanner together with the current time. If the outcome is
    // neither Refused nor Accepted, the box is left as it is.
    const auto r = scan_.feed(key, platform::clock().now());
    using Outcome = calculation::CardReaderInput::Outcome;
    if (r.outcome == Outcome::Refused) {
        PASS()->clear();
        info(r.message);
    } else if (r.outcome == Outcome::Accepted) {
        PASS()->setText(r.text);
        agentLogin();
    }
}

void Login::btnlogin_Click() { agentLogin(); }

// Each check stops the login with its own message, in this order: internet, pending update, kiosk
// lock, client row, credit limit, status, id and password, market hours, sale platform and sale
// screens. Only after all of them pass is the sale screen opened.
void Login::agentLogin() {
    ui::StillOpen alive(this);
    auto& login = state::login();
    try {
        if (!calculation::IsInternetConnected()) {
            info(texts::connectInternet);
            return;
        }
        if (update_offered_) {
            info(texts::updateSoftware);
            return;
        }
        if (!platform::kioskLockOn(platform::policyStore())) {
            critical(texts::openLockMode);
            return;
        }
        if (dataconnection::localConnection().State() == 0) dataconnection::OpenLocalConnection();
        if (dataconnection::serverConnection().State() == 0) dataconnection::OpenServerConnection();
        dataconnection::SyncClockWithServer();
        const QString loginId = LOGINID()->text();
        const data::Recordset client = terminal_data::clientForLogin(loginId);
        if (client.empty()) {
            info(texts::clientNotFound);
            return;
        }
        // amount and climit are compared as numbers. An amount equal to the limit still passes;
        // only a greater one stops the login.
        const double amount = formats::leadingNumber(textOf(client, "amount"));
        if (amount > formats::leadingNumber(textOf(client, "climit"))) {
            info(texts::creditLimit);
            return;
        }
        // After trimming, the status must be exactly ACTIVE, so a lower-case value is refused.
        if (client.value(0, "status").textOrEmpty().trimmed() != QLatin1String("ACTIVE")) {
            info(texts::terminalBlocked);
            return;
        }
        const QString code = PASS()->text();
        // The login id must match panid, and the code may match either PASS or PASS1. A wrong id
        // and a wrong code give the same message and both clear the box.
        const bool panOk = codeMatches(loginId, client.value(0, "panid"));
        if (!panOk || !(codeMatches(code, client.value(0, "PASS")) || codeMatches(code, client.value(0, "PASS1")))) {
            PASS()->clear();
            info(texts::invalidPassword);
            return;
        }
        const QTime now = platform::clock().time();
        // Milliseconds are dropped so that the bounds compare whole seconds. 09:50:30 is refused,
        // 09:50:31 through 21:59:59 pass, and 22:00:00 is refused.
        const QTime second(now.hour(), now.minute(), now.second());
        if (!(second > QTime(9, 50, 30) && second < QTime(22, 0, 0))) {
            info(texts::marketNotOpen);
            return;
        }
        login.stockistid = textOf(client, "stockistid").trimmed();
        login.stockist = textOf(client, "stockist").trimmed();
        terminal_data::setMainBalance(textOf(client, "amount"));
        terminal_data::setLastLogin(formats::serverDateTime(platform::clock().now()), loginId);
        // The raw amount text goes to setMainBalance above, while the login state keeps it rounded
        // to two places.
        login.amount = formats::round2(amount);
        login.claim_limit = formats::round2(formats::leadingNumber(textOf(client, "claim_limit")));
        login.bopt = textOf(client, "bopt").trimmed();
        login.clientid = textOf(client, "clientid").trimmed();
        login.panid = textOf(client, "panid").trimmed();

        const data::Recordset allow = terminal_data::saleAllowed(login.clientid);
        if (allow.empty()) {
            info(texts::noSalePlatform);
            return;
        }
        login.sale_5gm = textOf(allow, "sale_5gm").trimmed();
        login.sale_10gm = textOf(allow, "sale_10gm").trimmed();
        // Only when both flags are exactly n is there nothing to sell. Any other value, including
        // an empty one, counts as allowed.
        if (login.sale_5gm == QLatin1String("n") && login.sale_10gm == QLatin1String("n")) {
            info(texts::noSaleScreen);
            return;
        }
        terminal_data::loginOnOff(loginId.trimmed(), texts::retailor);
        calculation::DownloadResults();
        calculation::DownloadLastBookings();
        const data::Recordset news = terminal_data::news();
        // When there is no news row, login.news is set to an empty string.
        login.news = news.empty() ? QString() : news.value(0, "news").textOrEmpty().trimmed();
        PASS()->clear();
        // The sale screen is shown first. The hide is skipped if the login window was closed while
        // the sale screen was being shown.
        ui::windows().show(QStringLiteral("main"));
        if (alive) hide();
        // This uses the same test on State as exita, where 1 is the value after which a connection
        // gets closed.
        if (dataconnection::directoryConnection().State() == 1) dataconnection::releaseDirectoryConnection();
    } catch (const Failure& f) {
        loginFailed(f);
    }
}

// A failure with a positive number closes the local connection and restores the local database,
// then asks the agent to log in again; any restore failure is shown after that message. A zero or
// negative number only shows the description with the number appended.
void Login::loginFailed(const Failure& f) {
    if (f.number() > 0) {
        QString restoreFailure;
        try {
            if (dataconnection::localConnection().State() == 1) dataconnection::localConnection().Close();
            dataconnection::RestoreLocalDatabase();
        } catch (const Failure& r) {
            restoreFailure = r.description();
        }
        info(QString::number(f.number()) + texts::againClickOnLogin);
        if (!restoreFailure.isEmpty()) info(restoreFailure);
        return;
    }
    critical(f.description() + QString::number(f.number()));
}

void Login::ok_Click() {
    try {
        // The four boxes are checked in screen order. The first one that is empty after trimming
        // gets the focus and the message.
        if (txtpan()->text().trimmed().isEmpty()) {
            info(texts::panNull);
            txtpan()->setFocus();
            return;
        }
        if (outlet()->text().trimmed().isEmpty()) {
            info(texts::outletNull);
            outlet()->setFocus();
            return;
        }
        if (tid()->text().trimmed().isEmpty()) {
            info(texts::idNull);
            tid()->setFocus();
            return;
        }
        if (tpass()->text().trimmed().isEmpty()) {
            info(texts::passwordNull);
            tpass()->setFocus();
            return;
        }
        if (dataconnection::localConnection().State() == 0) dataconnection::OpenLocalConnection();
        if (dataconnection::serverConnection().State() == 0) dataconnection::OpenServerConnection();
        const data::Recordset row = terminal_data::clientForEnrolment(tid()->text());
        if (row.empty()) {
            info(texts::notValidId);
            return;
        }
        const QString pan = txtpan()->text().trimmed();
        const data::Value& serverPan = row.value(0, "panid");
        // A null server PAN, or one that differs from the typed PAN after trimming both, is
        // refused.
        if (serverPan.isNull() || serverPan.textOrEmpty().trimmed() != pan) {
            info(texts::panInvalid);
            return;
        }
        const QString typed = tpass()->text().trimmed();
        // This is the same either-code rule as login, except that the typed code is trimmed here
        // first.
        if (!(codeMatches(typed, row.value(0, "PASS")) || codeMatches(typed, row.value(0, "PASS1")))) {
            info(texts::enrolPasswordInvalid);
            return;
        }
        const QString idprefix = textOf(row, "idprefix").trimmed();
        // The identity row goes last, after the start entry and the policies, so
        // that a failure part way never leaves a half-enrolled terminal.
        platform::autostart().registerProgram();
        platform::writeEnrolmentPolicies(platform::policyStore());
        using calculation::ScrambleIdentity;
        // The setting row holds five scrambled values in this order: brand, PAN, idprefix,
        // terminal id and outlet.
        terminal_data::replaceSetting({ScrambleIdentity(texts::brandName), ScrambleIdentity(pan),
                                       ScrambleIdentity(idprefix), ScrambleIdentity(tid()->text()),
                                       ScrambleIdentity(outlet()->text())});
        dataconnection::releaseLocalConnection();
        // The backup runs after the setting row has been written, so the copy already holds the
        // enrolment.
        dataconnection::BackupLocalDatabase();
        // With the boxes cleared and the fields hidden, the next Play finds the settings row and
        // offers the login fields.
        for (QLineEdit* box : {txtpan(), outlet(), tid(), tpass()}) box->clear();
        showOnly({}, kEnrolmentFields);
        info(texts::thankYou);
    } catch (const Failure& f) {
        info(f.description());
    }
}

void Login::exita_Click() {
    auto& local = dataconnection::localConnection();
    // Each connection is closed only when its State is 1. After that, the shell lock and the
    // single-instance hold are released before the program ends.
    if (local.State() == 1) local.Close();
    auto& server = dataconnection::serverConnection();
    if (server.State() == 1) server.Close();
    dataconnection::releaseDirectoryConnection();
    platform::releaseShellAtExit(platform::shellLock());
    // This is set before endProgram so the destructor does not release the shell a second time.
    released_ = true;
    platform::singleInstance().release();
    endProgram(0);
}

void Login::shutdown_Click() {
    // The open connections are closed before the machine goes down.
    dataconnection::releaseDirectoryConnection();
    dataconnection::releaseServerConnection();
    dataconnection::releaseLocalConnection();
    // Power-off is asked for only after all three connections have been released.
    platform::power().powerOff();
}

void Login::settingclear() { maintenance::settingClear(*this); }

void Login::hideLoginFields() { showOnly({}, kLoginFields); }

void Login::winset_KeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) maintenance::windowSettingsEnter(*this);
}

void Login::updatev_Click() {
    // Only while offered (a connect found another server version) and not running.
    if (!update_offered_ || !item("updatev")->isEnabled() || update_->running()) return;
    // The wait pointer and the progress stay up until settled arrives. If start returns false,
    // they are undone at once.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBar1()->setRange(0, 100);
    ProgressBar1()->setValue(0);
    showOnly({"ProgressBar1", "lblr", "lblp"}, {});
    // lblupdate keeps its enabled state and is guarded by the running() test above.
    for (const char* name : {"updatev", "play", "shutdown"}) item(QString::fromLatin1(name))->setEnabled(false);
    if (!update_->start(server_host_, update_method_)) {
        QGuiApplication::restoreOverrideCursor();
        showOnly({}, {"ProgressBar1", "lblr", "lblp"});
    }
}

// F2, F4 and F6 act as their buttons, while F5, F9 and F10 go to maintenance.
void Login::Form_KeyDown(int key) {
    switch (key) {
    case Qt::Key_F2: play_Click(); break;
    case Qt::Key_F4: updatev_Click(); break;
    case Qt::Key_F5: maintenance::repair(); break;
    case Qt::Key_F6: shutdown_Click(); break;
    case Qt::Key_F9: maintenance::askAndClearSettings(*this); break;
    case Qt::Key_F10: maintenance::showWindowSettingsBox(*this); break;
    default: break;
    }
}

bool Login::eventFilter(QObject* watched, QEvent* event) {
    // A handled key returns true, so the focused control never sees it. Returning false lets the
    // control edit as usual.
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_F2:
        case Qt::Key_F4:
        case Qt::Key_F5:
        case Qt::Key_F6:
        case Qt::Key_F9:
        case Qt::Key_F10: Form_KeyDown(k->key()); return true;
        default: break;
        }
        // Enter in the winset box is taken here, so the box itself never receives it.
        if (watched == winset() && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            winset_KeyDown(k->key());
            return true;
        }
        const QString text = k->text();
        // Keys without text, such as the arrows, pass through to the control.
        if (text.isEmpty()) return false;
        // Every character goes to the scanner and is consumed, because the box is read-only and
        // only PASS_KeyPress may fill it.
        if (watched == PASS()) {
            for (QChar c : text) PASS_KeyPress(c);
            return true;
        }
        if (watched == txtpan()) {
            // Printable characters are inserted in upper case, so a typed abc appears as ABC.
            // Control characters such as Backspace edit normally.
            if (text.at(0).unicode() >= 32 && text.at(0) != QChar(127)) {
                txtpan()->insert(text.toUpper());
                return true;
            }
            return false;
        }
        // Delete is no character; it edits as usual.
        if (text.at(0) == QChar(127)) return false;
        // Returning true drops the key. For example, a space or a hyphen in the outlet box is
        // consumed, while a, 7 or Backspace reaches the box.
        if (watched == outlet() || watched == tid() || watched == tpass()) return !lettersRule(text.at(0));
        if (watched == winset()) return !maintenance::passwordBoxKeyPasses(text.at(0));
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == outlet() || watched == tid() || watched == tpass() || watched == winset()) {
            auto* box = static_cast<QLineEdit*>(watched);
            // A right-button press makes the box read-only, and any other button press makes it
            // editable again.
            box->setReadOnly(static_cast<QMouseEvent*>(event)->button() == Qt::RightButton);
        }
    }
    // Keys not handled above, and all other events, go to the base filter.
    return ui::Form::eventFilter(watched, event);
}

Login& login() { return ui::form<Login>(QStringLiteral("login")); }

void registerLogin() {
    // The registry builds Login on demand from this factory, and login() reaches that same
    // instance by the name login.
    ui::windows().setFactory(QStringLiteral("login"), [] { return new Login; });
}

} // namespace startup
