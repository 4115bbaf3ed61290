/*
 * The main sale screen builds its widgets from a design table, wires each menu picture and its
 * overlaid label to an action or a named window, and loads session data in runLoad. It shows the
 * 5- or 10-gram board allowed by the login and maps shortcut keys through KeyPreview and
 * keyPreview to Form_KeyDown. It refreshes balances on a timer and logs out on exit. Data is
 * shared through state::sale() and state::login(). A Busy guard counts running handlers, and an
 * exit requested while one runs is deferred until the count drops to zero. hooks() holds optional
 * buy, cancel and tick callbacks that the screen calls only when they are set.
 */
#include "sale_screen.h"

#include "key_preview.h"
#include "texts.h"

#include "boards/board.h"
#include "data/terminal_data.h"
#include "data/calculation.h"
#include "data/dataconnection.h"
#include "data/state.h"
#include "logic/board_kind.h"
#include "logic/formats.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "ui/conlost.h"
#include "ui/module1.h"
#include "ui/notices.h"
#include "ui/pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

namespace sale {

using kestrel::Failure;
using platform::MsgIcon;
using ui::ControlDesign;
using ui::Kind;

// A function-local static, so one SaleHooks exists from first use; its callbacks start empty, and
// every caller here tests them before calling.
SaleHooks& hooks() {
    static SaleHooks h;
    return h;
}

namespace {

const QString kMain = QStringLiteral("main");
// The frame's design top and full height; runLoad halves the height so only the first button row
// shows.
constexpr int kDesignPanelTop = 4, kDesignPanelHeight = 92;

// One menu button: its row (1 or 2), the picture and label control names, and the caption text the
// label shows.
struct MenuEntry {
    int row;
    const char* image;
    const char* label;
    const QString* caption;
};
// Order within a row sets the column: row 1 has six entries and row 2 seven, each taking the next
// 62-pixel slot.
const MenuEntry kMenu[] = {
    {1, "buy", "lblbuy", &texts::offer},         {1, "btngm5", "lbl5gm", &texts::gm5},
    {1, "btngm10", "lbl10gm", &texts::gm10},     {1, "BTNCLEAR", "lblclear", &texts::undo},
    {1, "BTNRESULT", "lblresult", &texts::sold}, {1, "btncard", "lblcard", &texts::card},
    {2, "btnredeem", "lblredeem", &texts::redeem}, {2, "Ledger", "lblledger", &texts::ledger},
    {2, "BTNCANCEL", "lblcancel", &texts::cancel}, {2, "btnsalerep", "lblsalerep", &texts::report},
    {2, "btncardled", "lblcardled", &texts::cardLed}, {2, "BTNTSTATUS", "lblstatus", &texts::orderInfo},
    {2, "btnbill", "lblbill", &texts::billView},
};

void info(const QString& text) { platform::messages().show(texts::kestrel, text, MsgIcon::Information); }

// A failed server call of the sale screen: the busy notice goes, the agent is
// told, and the connection-lost screen offers Reconnect and Exit.
void networkErrorNotice(const Failure& f) {
    // The busy notice is closed first so the message box is not left behind it.
    ui::windows().close(QStringLiteral("frmprocess"));
    info(texts::networkError + QString::number(f.number()));
    ui::conlost().showWindow();
}

// Editors that accept typing return true, so shortcuts leave their letters alone. Read-only
// editors and line edits flagged with the quantityBox property return false, so letter shortcuts
// still act there.
bool takesLetters(const QWidget* w) {
    if (!w) return false;
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly() && !e->property("quantityBox").toBool();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
    return false;
}

// 112 to 135 are F1 to F24 in the codes windowsKeyCode produces.
bool isFunctionKey(int keyCode) { return keyCode >= 112 && keyCode <= 135; }

// Only exactly lowercase "y" grants a permission; "Y" or an empty flag does not.
bool allowed(const QString& flag) { return flag == QLatin1String("y"); }

// A number text as the screen shows it without fixed decimals (4500, 4500.5).
QString plainNumber(double v) { return QString::number(v, 'g', 15); }

} // namespace

ui::DesignTable mainDesign() {
    ui::DesignTable t;
    t.window.name = kMain;
    // The design size is 1024×768 and the window opens maximized; runLoad rescales the controls
    // through ResizeForm.
    t.window.geometry = QRect(0, 0, 1024, 768);
    t.window.maximized = true;
    t.window.back = QColor(16, 24, 72);
    const QString arial = QStringLiteral("Arial");
    const ui::FontDesign small{arial, 8.25, true}, normal{arial, 9.75, true}, heading{QStringLiteral("Times New Roman"), 15.75, true};
    const QColor white(255, 255, 255), yellow(255, 255, 0), panel(24, 40, 110), green(0, 255, 0);
    // Controls with a parent are placed inside that frame, for example msgbar at 0,0 of framsg
    // along the bottom edge; each parent frame comes earlier in the list than its children.
    auto& c = t.controls;
    c = {
        {.name = "bcode", .kind = Kind::Picture, .geometry = {0, 0, 200, 60}, .visible = false},
        {.name = "bc", .kind = Kind::Picture, .geometry = {0, 0, 200, 60}, .visible = false},
        {.name = "timeleft", .kind = Kind::Timer, .interval = 500},
        {.name = "logoimg", .kind = Kind::Picture, .geometry = {6, 4, 176, 44}},
        {.name = "lblfirm1", .kind = Kind::Label, .geometry = {6, 50, 290, 26}, .font = heading, .fore = yellow},
        {.name = "lblfirm2", .kind = Kind::Label, .geometry = {6, 76, 290, 22}, .caption = texts::firmSubheading,
         .font = normal, .fore = white},
        // Under the collapsed panel: the slip scan and the options.
        {.name = "lblslip", .kind = Kind::Label, .geometry = {300, 56, 40, 24}, .caption = texts::scanSlip,
         .font = normal, .fore = white},
        {.name = "BARCODE", .kind = Kind::TextBox, .geometry = {340, 55, 170, 26}, .font = normal, .back = white},
        {.name = "fraopt", .kind = Kind::Frame, .geometry = {516, 54, 214, 24}, .back = panel},
        {.name = "optsqoff", .kind = Kind::Option, .geometry = {4, 0, 104, 24}, .caption = texts::orderCoin,
         .font = small, .fore = white, .back = panel, .parent = "fraopt"},
        {.name = "optdel", .kind = Kind::Option, .geometry = {110, 0, 100, 24}, .caption = texts::purchase,
         .font = small, .fore = white, .back = panel, .parent = "fraopt"},
        {.name = "frabc", .kind = Kind::Frame, .geometry = {516, 78, 110, 22}, .back = panel},
        {.name = "optbc", .kind = Kind::Option, .geometry = {4, 0, 50, 22}, .caption = texts::bc, .font = small,
         .fore = white, .back = panel, .parent = "frabc"},
        {.name = "optsc", .kind = Kind::Option, .geometry = {56, 0, 50, 22}, .caption = texts::sc, .font = small,
         .fore = white, .back = panel, .parent = "frabc"},
        {.name = "tp", .kind = Kind::CheckBox, .geometry = {634, 78, 90, 22}, .caption = texts::print,
         .font = small, .fore = white, .back = panel},
        // The right: date, online state, balances, terminal id and the exit.
        {.name = "lbldate", .kind = Kind::Label, .geometry = {748, 6, 44, 20}, .caption = texts::date,
         .font = normal, .fore = white},
        {.name = "SYSTIME", .kind = Kind::Label, .geometry = {792, 6, 100, 20}, .font = normal, .fore = yellow},
        {.name = "onoff", .kind = Kind::Label, .geometry = {896, 6, 70, 20}, .caption = texts::online,
         .font = normal, .fore = green},
        {.name = "btnexit", .kind = Kind::Picture, .geometry = {978, 4, 40, 40}, .pointer = true},
        {.name = "lbldbal", .kind = Kind::Label, .geometry = {748, 30, 92, 22}, .caption = texts::dealerBal,
         .font = normal, .fore = white},
        {.name = "BALANCE", .kind = Kind::Label, .geometry = {840, 30, 130, 22}, .font = normal, .fore = yellow,
         .pointer = true},
        {.name = "lblobal", .kind = Kind::Label, .geometry = {748, 54, 92, 22}, .caption = texts::orderBal,
         .font = normal, .fore = white},
        {.name = "orbal", .kind = Kind::Label, .geometry = {840, 54, 130, 22}, .font = normal, .fore = yellow},
        {.name = "idp", .kind = Kind::Label, .geometry = {748, 78, 70, 20}, .font = normal, .fore = white,
         .align = Qt::AlignRight | Qt::AlignVCenter},
        {.name = "ID", .kind = Kind::Label, .geometry = {818, 78, 150, 20}, .font = normal, .fore = white},
        // The news ticker along the bottom edge.
        {.name = "framsg", .kind = Kind::Frame, .geometry = {0, 752, 1024, 16}, .back = QColor(0, 0, 0)},
        {.name = "msgbar", .kind = Kind::Label, .geometry = {0, 0, 1024, 16}, .font = small, .fore = yellow,
         .parent = "framsg"},
        // The control panel: two rows of menu buttons; the second shows while it is expanded.
        {.name = "frmcontrol", .kind = Kind::Frame, .geometry = {300, kDesignPanelTop, 440, kDesignPanelHeight},
         .back = panel},
    };
    // Column counters are indexed by row, and slot 0 is unused. The third row-1 entry gets x = 2 +
    // 2*62 = 126, y = 4; the first row-2 entry gets x = 2, y = 50. Picture and label share one
    // rectangle, with the caption label over the round image.
    int column[3] = {0, 0, 0};
    for (const MenuEntry& m : kMenu) {
        const int x = 2 + column[m.row]++ * 62, y = m.row == 1 ? 4 : 50;
        c.push_back({.name = m.image, .kind = Kind::Picture, .geometry = {x, y, 60, 38}, .parent = "frmcontrol",
                     .pointer = true});
        c.push_back({.name = m.label, .kind = Kind::Label, .geometry = {x, y, 60, 38}, .caption = *m.caption,
                     .font = small, .fore = white, .parent = "frmcontrol", .pointer = true,
                     .align = Qt::AlignCenter});
    }
    // The More button sits just past the sixth row-1 slot, which spans x 312 to 372.
    c.push_back({.name = "frmdn", .kind = Kind::Button, .geometry = {376, 6, 62, 34}, .caption = texts::more,
                 .font = small, .parent = "frmcontrol", .pointer = true});
    // Green dots over the 5 g (x 64–124) and 10 g (x 126–186) buttons mark the active board; the
    // 10 g dot starts hidden.
    c.push_back({.name = "s5gm", .kind = Kind::Shape, .geometry = {66, 6, 8, 8}, .back = green,
                 .parent = "frmcontrol"});
    c.push_back({.name = "S10gm", .kind = Kind::Shape, .geometry = {128, 6, 8, 8}, .back = green,
                 .parent = "frmcontrol", .visible = false});
    return t;
}

Main::Main() : Form(mainDesign()) {
    control<ui::Picture>("logoimg")->setPixmap(ui::pictures::logo());
    control<ui::Picture>("btnexit")->setPixmap(ui::pictures::roundButton(QColor(190, 30, 30)));
    control<QLabel>("lblfirm1")->setText(
        platform::settings().value(QStringLiteral("firm/firm_name_line"), texts::firmNameFallback));
    // Row-1 buttons get a blue round image and row-2 buttons a green one.
    for (const MenuEntry& m : kMenu)
        control<ui::Picture>(QString::fromLatin1(m.image))
            ->setPixmap(ui::pictures::roundButton(m.row == 1 ? QColor(0, 120, 200) : QColor(0, 150, 110)));
    control<QCheckBox>("tp")->setChecked(true);
    control<QRadioButton>("optsqoff")->setChecked(true);
    label("BALANCE")->setToolTip(texts::balanceTip);
    label("orbal")->setToolTip(texts::balanceTip);
    // Plain text keeps server-supplied news and balance texts from being read as rich text.
    for (const char* name : {"BALANCE", "orbal", "idp", "ID", "msgbar"})
        label(name)->setTextFormat(Qt::PlainText);

    // Action buttons call members, while the others open a named window; picture and label share
    // each handler because the label covers the picture.
    wireMenu("buy", "lblbuy", &Main::buy_Click);
    wireMenu("btngm5", "lbl5gm", &Main::btngm5_Click);
    wireMenu("btngm10", "lbl10gm", &Main::btngm10_Click);
    wireMenu("BTNCLEAR", "lblclear", &Main::BTNCLEAR_Click);
    wireMenu("BTNCANCEL", "lblcancel", &Main::btncancel_Click);
    wireWindow("BTNRESULT", "lblresult", QStringLiteral("resultreport"));
    wireWindow("btncard", "lblcard", QStringLiteral("cardinfo"));
    wireWindow("btnredeem", "lblredeem", QStringLiteral("onlinetrf"));
    wireWindow("Ledger", "lblledger", QStringLiteral("pledger"));
    wireWindow("btnsalerep", "lblsalerep", QStringLiteral("salerep"));
    wireWindow("btncardled", "lblcardled", QStringLiteral("card_led"));
    wireWindow("BTNTSTATUS", "lblstatus", QStringLiteral("status"));
    wireWindow("btnbill", "lblbill", QStringLiteral("viewbill"));
    connect(control<ui::Picture>("btnexit"), &ui::Picture::clicked, this, &Main::btnexit_Click);
    connect(control<ui::Label>("BALANCE"), &ui::Label::clicked, this, &Main::balanceClicked);
    auto* frmdn = control<QWidget>("frmdn");
    // frmdn is a Button-kind control, cast to QAbstractButton for its clicked signal; the filter
    // watches its focus loss to collapse the panel again.
    connect(qobject_cast<QAbstractButton*>(frmdn), &QAbstractButton::clicked, this, &Main::frmdn_Click);
    frmdn->installEventFilter(this);
    connect(timeleft(), &QTimer::timeout, this, &Main::timeleft_Timer);
    // The preview is owned by this screen. Returning true when the screen closed during the
    // shortcut swallows the key, so it is not delivered on to a destroyed control.
    new KeyPreview(*this, [this](QWidget* target, QKeyEvent* e) {
        ui::StillOpen open(this);
        sale::keyPreview(target, windowsKeyCode(*e), windowsShiftState(*e));
        return !open;
    });
}

void Main::wireMenu(const char* image, const char* lbl, void (Main::*action)()) {
    connect(control<ui::Picture>(QString::fromLatin1(image)), &ui::Picture::clicked, this, action);
    connect(control<ui::Label>(QString::fromLatin1(lbl)), &ui::Label::clicked, this, action);
}

void Main::wireWindow(const char* image, const char* lbl, const QString& window) {
    // The window name is captured by value, since the argument may not outlive the constructor.
    auto open = [this, window] { openWindow(window); };
    connect(control<ui::Picture>(QString::fromLatin1(image)), &ui::Picture::clicked, this, open);
    connect(control<ui::Label>(QString::fromLatin1(lbl)), &ui::Label::clicked, this, open);
}

QString Main::client_id() const { return state::sale().client_id; }
QString Main::stockist_id() const { return state::sale().stockist_id; }
QString Main::stockist_name() const { return state::sale().stockist_name; }

QLabel* Main::label(const char* name) const { return control<QLabel>(QString::fromLatin1(name)); }
QLineEdit* Main::BARCODE() const { return control<QLineEdit>("BARCODE"); }
QTimer* Main::timeleft() const { return findChild<QTimer*>(QStringLiteral("timeleft")); }
QFrame* Main::frmcontrol() const { return control<QFrame>("frmcontrol"); }
QWidget* Main::s5gm() const { return control<QWidget>("s5gm"); }
QWidget* Main::S10gm() const { return control<QWidget>("S10gm"); }

// A Busy counts handlers in progress and pairs enterBusy with leaveBusy; guards may nest.
Main::Busy::Busy(Main& m) : m_(&m) {
    ++m.busy_;
    ui::windows().enterBusy();
}

// m_ is null if the screen was already destroyed. The last guard to leave runs a pending logout on
// a zero timer, and the lambda re-checks everything because the screen may close or go busy again
// before the timer fires.
Main::Busy::~Busy() {
    ui::windows().leaveBusy();
    if (!m_) return;
    if (--m_->busy_ == 0 && m_->logout_pending_) {
        // After the handler has returned to the message loop.
        QTimer::singleShot(0, m_.data(), [m = m_] {
            if (m && !m->closing() && !m->busy() && m->logout_pending_) m->logout();
        });
    }
}

// A load failure closes the loading notice and shows the description followed by the error number.
void Main::load() {
    try {
        runLoad();
    } catch (const Failure& f) {
        ui::windows().close(QStringLiteral("frmload"));
        info(f.description() + QString::number(f.number()));
    }
}

void Main::runLoad() {
    // Busy spans the whole load, so an exit confirmed while it runs is deferred rather than
    // closing the screen mid-load.
    Busy busy(*this);
    ui::StillOpen open(this);
    auto* bc = control<QWidget>("bc");
    // The hidden barcode picture keeps its pixel size across ResizeForm.
    const QSize bcSize = bc->size();
    Module1::ResizeForm(*this, design());
    dataconnection::SyncClockWithServer();
    label("msgbar")->setText(state::login().news);
    bc->resize(bcSize);
    // Each connection is opened only when its State() reports 0.
    if (dataconnection::localConnection().State() == 0) dataconnection::OpenLocalConnection();
    if (dataconnection::serverConnection().State() == 0) dataconnection::OpenServerConnection();
    // The panel collapsed: only its first row of buttons shows.
    QFrame* panel = frmcontrol();
    // Collapse: with design values the height 92 becomes 46. The collapsed height and top are
    // stored for frmdn_Click and frmdn_LostFocus to toggle between.
    panel->resize(panel->width(), panel->height() / 2);
    panel_height_ = panel->height();
    panel_top_ = panel->y();
    state::drawClock().result_in10 = true;
    ui::frmload().showWindow();
    // yield lets the loading window paint, but the screen can be closed meanwhile, so the load
    // stops if it is gone.
    ui::yield();
    if (!open) return;

    const data::Recordset setting = terminal_data::settingTerminalId();
    auto& sale = state::sale();
    if (!setting.empty()) {
        // The scrambled text is shown, and the trimmed shown text becomes sale.idprefix.
        label("idp")->setText(calculation::ScrambleIdentity(setting.value(0, "idprefix").textOrEmpty()));
        sale.idprefix = label("idp")->text().trimmed();
        label("ID")->setText(calculation::ScrambleIdentity(setting.value(0, "id").textOrEmpty()));
    }
    const auto& login = state::login();
    sale.client_id = login.clientid;
    sale.stockist_id = login.stockistid;
    sale.stockist_name = login.stockist;

    // Prices are fetched for today's date; with no row, both open prices fall back to the default
    // texts.
    const data::Recordset prices = terminal_data::openPrices(formats::serverDate(platform::clock().today()));
    if (prices.empty()) {
        sale.openprice10 = texts::defaultOpenPrice10;
        sale.openprice5 = texts::defaultOpenPrice5;
    } else {
        auto price = [&](const char* column) {
            const QString text = prices.value(0, QString::fromLatin1(column)).textOrEmpty().trimmed();
            bool number = false;
            // For example, "4500" is formatted with formats::money, while a non-numeric text such
            // as "N/A" is kept unchanged.
            const double v = text.toDouble(&number);
            // A text that is not a number stays as it is; the board then offers no ladder.
            return number ? formats::money(v) : text;
        };
        sale.openprice10 = price("openprice10");
        sale.openprice5 = price("openprice5");
    }
    label("SYSTIME")->setText(formats::screenDate(platform::clock().today()));
    label("BALANCE")->setText(formats::money(login.amount));
    label("orbal")->setText(formats::money(login.claim_limit));
    control<QRadioButton>("optbc")->setChecked(true);
    timeleft()->start();
    // Shortcuts become active only here; keyPreview ignores keys until the load has finished.
    key_preview_ = true;
    ui::windows().close(QStringLiteral("frmload"));
    showBoards();
}

void Main::showEvent(QShowEvent* e) {
    ui::Form::showEvent(e);
    // The board was shown during the load, before this screen: it must stand
    // over the screen that owns it, also where no window manager keeps it there.
    QTimer::singleShot(0, this, [this] {
        // Deferred to after the show completes, so the board is raised above the now visible
        // screen.
        if (boards::Board* b = visibleBoard()) b->showWindow();
    });
}

void Main::showBoards() {
    const auto& login = state::login();
    // Both flags: the 5 g board shows and the 10 g board is hidden, with the design's dots left as
    // they are. One flag: that board shows and the other button and label are disabled. Neither
    // flag: no board is shown.
    const bool five = allowed(login.sale_5gm), ten = allowed(login.sale_10gm);
    auto showOwned = [this](boards::Board& b) {
        // Reparenting with the board's own window flags keeps it a separate window, now owned by
        // this screen.
        if (b.parentWidget() != this) b.setParent(this, b.windowFlags());
        b.showWindow();
        b.focusBox(0, boards::kFocusGreen);
    };
    if (five && ten) {
        boards::frmdigitm2().hide();
        showOwned(boards::frmdigitm5());
    } else if (ten) {
        showOwned(boards::frmdigitm2());
        S10gm()->show();
        s5gm()->hide();
        label("lbl5gm")->setEnabled(false);
        control<QWidget>("btngm5")->setEnabled(false);
    } else if (five) {
        showOwned(boards::frmdigitm5());
        s5gm()->show();
        S10gm()->hide();
        label("lbl10gm")->setEnabled(false);
        control<QWidget>("btngm10")->setEnabled(false);
    }
}

boards::Board* Main::visibleBoard() const {
    // The 10 g board is checked first, so it wins if both were visible.
    for (const auto* kind : {&boardlogic::kBoard10, &boardlogic::kBoard5})
        if (boards::Board* b = boards::existingBoard(*kind); b && b->isVisible()) return b;
    return nullptr;
}

// Letter cases match windowsKeyCode, where an upper-case letter equals its code (X is 88). X runs
// cancel, then clears only if the screen survived the cancel.
void Main::Form_KeyDown(int keyCode, int) {
    ui::StillOpen open(this);
    switch (keyCode) {
    case keys::F1:
        if (allowed(state::login().sale_5gm)) btngm5_Click();
        break;
    case keys::F2:
        if (allowed(state::login().sale_10gm)) btngm10_Click();
        break;
    case keys::F12:
        buy_Click();
        break;
    case 'X':
        btncancel_Click();
        if (open) BTNCLEAR_Click();
        break;
    case 'U':
        BTNCLEAR_Click();
        break;
    case 'S':
        openWindow(QStringLiteral("salerep"));
        break;
    case 'W':
        // W and J act only while their menu button is enabled, as a click would.
        if (control<QWidget>("BTNTSTATUS")->isEnabled()) openWindow(QStringLiteral("status"));
        break;
    case 'L':
        openWindow(QStringLiteral("pledger"));
        break;
    case 'J':
        if (control<QWidget>("BTNRESULT")->isEnabled()) openWindow(QStringLiteral("resultreport"));
        break;
    case 'R':
        openWindow(QStringLiteral("onlinetrf"));
        break;
    case 'K':
        openWindow(QStringLiteral("cardinfo"));
        break;
    case 'Y':
        openWindow(QStringLiteral("card_led"));
        break;
    case 'M':
        frmdn_Click();
        break;
    case 'Q':
        btnexit_Click();
        break;
    default:
        break;
    }
}

// A window that cannot be shown gives a message with the description only.
void Main::openWindow(const QString& name) {
    try {
        ui::windows().show(name);
    } catch (const Failure& f) {
        info(f.description());
    }
}

void Main::btngm5_Click() {
    if (!allowed(state::login().sale_5gm)) return;
    switchTo(false);
}

void Main::btngm10_Click() {
    if (!allowed(state::login().sale_10gm)) return;
    switchTo(true);
}

// The other board, if it exists, is hidden first; a target board that is closing is left alone.
// The dot shows beside the chosen button and focus goes to its first box.
void Main::switchTo(bool tenGram) {
    const auto& other = tenGram ? boardlogic::kBoard5 : boardlogic::kBoard10;
    try {
        if (boards::Board* b = boards::existingBoard(other)) b->hide();
        boards::Board& board = tenGram ? boards::frmdigitm2() : boards::frmdigitm5();
        if (board.closing()) return;
        if (board.parentWidget() != this) board.setParent(this, board.windowFlags());
        board.showWindow();
        s5gm()->setVisible(!tenGram);
        S10gm()->setVisible(tenGram);
        board.focusBox(0, boards::kFocusGreen);
    } catch (const Failure& f) {
        info(f.description() + QString::number(f.number()));
    }
}

// Only visible boards are cleared, and each gets its first box focused in yellow.
void Main::BTNCLEAR_Click() {
    for (const auto* kind : {&boardlogic::kBoard10, &boardlogic::kBoard5}) {
        boards::Board* b = boards::existingBoard(*kind);
        if (!b || !b->isVisible()) continue;
        b->cleartext();
        b->focusBox(0, boards::kUndoYellow);
    }
}

void Main::frmdn_Click() {
    // Expand: with design values the top 4 becomes 2 and the height 46 becomes 92, uncovering the
    // second row at y 50; raise keeps the frame above the controls beneath it.
    frmcontrol()->setGeometry(frmcontrol()->x(), panel_top_ / 2, frmcontrol()->width(), panel_height_ * 2);
    frmcontrol()->raise();
}

void Main::frmdn_LostFocus() {
    frmcontrol()->setGeometry(frmcontrol()->x(), panel_top_, frmcontrol()->width(), panel_height_);
}

void Main::buy_Click() {
    if (hooks().buy) hooks().buy();
}

void Main::btncancel_Click() {
    if (hooks().cancel) hooks().cancel();
}

// Runs every 500 ms and refreshes both balances from the login state, so values changed elsewhere
// appear within half a second.
void Main::timeleft_Timer() {
    if (closing()) return;
    const auto& login = state::login();
    label("BALANCE")->setText(formats::money(login.amount));
    label("orbal")->setText(formats::money(login.claim_limit));
    if (hooks().tick) hooks().tick();
}

void Main::BALANCE_Click() {
    // The local struct's destructor closes the progress notice on every exit, including returns
    // and exceptions.
    Busy busy(*this);
    ui::StillOpen open(this);
    struct CloseNotice {
        ~CloseNotice() { ui::windows().close(QStringLiteral("frmprocess")); }
    } closeNotice;
    ui::frmprocess().showWindow();
    ui::yield();
    if (!open) return;
    const data::Recordset rows = terminal_data::clientBalance(state::login().clientid);
    if (rows.empty()) return;
    auto& login = state::login();
    // The leading number of the server text is rounded to two decimals and stored in login.amount;
    // the label shows it plainly until the next timer tick rewrites it with formats::money.
    login.amount = formats::round2(formats::leadingNumber(rows.value(0, "amount").textOrEmpty()));
    label("BALANCE")->setText(plainNumber(login.amount));
}

// Failures from the balance request open the connection-lost flow only if the screen still exists.
void Main::balanceClicked() {
    ui::StillOpen open(this);
    try {
        BALANCE_Click();
    } catch (const Failure& f) {
        if (open) networkErrorNotice(f);
    }
}

void Main::btnexit_Click() {
    ui::StillOpen open(this);
    const auto answer = platform::messages().show(texts::kestrelAlert, texts::doYouWantToExit, MsgIcon::None,
                                                  platform::MsgButtons::YesNo);
    // Nothing happens on No, or when the screen closed while the question was open; while a
    // handler is busy, the logout waits for the last Busy guard.
    if (answer != platform::MsgAnswer::Yes || !open) return;
    if (busy()) {
        logout_pending_ = true;
        return;
    }
    logout();
}

// The flag is cleared first so a queued retry from Busy does nothing. A failed logout record is
// reported, and the connections, the sale windows and this screen close anyway, with the login
// window shown before the sale set closes.
void Main::logout() {
    logout_pending_ = false;
    timeleft()->stop();
    try {
        terminal_data::writeLogout(formats::defaultDateTime(platform::clock().now()), state::login().panid);
    } catch (const Failure& f) {
        // The agent leaves all the same, so nothing of the session stays usable.
        info(f.description() + QString::number(f.number()));
    }
    dataconnection::releaseLocalConnection();
    dataconnection::releaseServerConnection();
    ui::windows().show(QStringLiteral("login"));
    ui::windows().closeSet(QString::fromLatin1(ui::saleSet()));
    close();
}

bool Main::eventFilter(QObject* watched, QEvent* e) {
    // Losing focus on frmdn collapses the panel; the event still goes on to Form.
    if (e->type() == QEvent::FocusOut && watched == control<QWidget>("frmdn")) frmdn_LostFocus();
    return ui::Form::eventFilter(watched, e);
}

// existingMain returns null when the screen was never created; mainWindow registers the factories
// on first use and then creates or returns the screen.
Main* existingMain() { return qobject_cast<Main*>(ui::windows().existing(kMain)); }

Main& mainWindow() {
    if (!ui::windows().hasFactory(kMain)) registerWindows();
    return *qobject_cast<Main*>(ui::windows().window(kMain));
}

// Keys are ignored until the load is finished. In an editor that takes letters, only function keys
// act as shortcuts, so typing and scanning reach the box.
void keyPreview(QWidget* target, int keyCode, int shift) {
    Main* m = existingMain();
    if (!m || !m->keyPreview()) return;
    // A scanned barcode may hold the letters of the key map.
    if (takesLetters(target) && !isFunctionKey(keyCode)) return;
    m->Form_KeyDown(keyCode, shift);
}

// The joined windows form the sale set, which logout closes with closeSet.
void registerWindows() {
    auto& r = ui::windows();
    r.setFactory(kMain, [] { return new Main; });
    boards::registerBoards();
    // Nothing of one agent's session stays open at the login screen.
    for (const char* name : {"viewbill", "pledger", "onlinetrf", "printbill", "cardno", "msglid"})
        r.joinSet(QString::fromLatin1(ui::saleSet()), QString::fromLatin1(name));
}

} // namespace sale
