/*
 * Builds the Windows-settings window from a design table and wires its buttons. Ten check boxes
 * sit in a white-bordered frame; ALL ticks or unticks them together, UPDATE packs their states
 * into a platform::WindowSettingBoxes and writes it to the policy store, REFRESH asks the shell to
 * read the policies again, and EXIT closes the window. A kestrel::Failure from either action is
 * shown under the program title. registerRegmain installs the factory for the name "regmain", and
 * regmain() fetches the window under that same name.
 */
#include "regmain.h"

#include "login_texts.h"

#include "platform/failure.h"
#include "platform/kiosk_policy_store.h"
#include "platform/kiosk_shell_lock.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "ui/module1.h"

#include <QCheckBox>
#include <QPushButton>

namespace startup {

using ui::Kind;

const QStringList& regmainBoxNames() {
    // Built once on first call; each name must match a control name in regmainDesign, since
    // ALL_Click and boxes() look the boxes up by these strings.
    static const QStringList names = {"re", "ge", "nd", "nvd", "sr", "sc", "up", "nr", "tm", "nctp"};
    return names;
}

ui::DesignTable regmainDesign() {
    ui::DesignTable t;
    t.window.name = QStringLiteral("regmain");
    // 420 by 330 pixels, borderless, centred and kept out of the task bar.
    t.window.geometry = QRect(0, 0, 420, 330);
    t.window.back = QColor(192, 0, 0);
    t.window.centred = true;
    t.window.borderless = true;
    t.window.inTaskBar = false;
    const ui::FontDesign heading{QStringLiteral("Arial"), 14, true};
    const ui::FontDesign box{QStringLiteral("Arial"), 10, true};
    const QColor white(255, 255, 255);
    // Controls naming Frame1 as parent have geometry relative to the frame: the left column at x
    // 16, the right at x 200, rows 30 apart from y 10 to y 130.
    t.controls = {
        {.name = "Label1", .kind = Kind::Label, .geometry = {0, 12, 420, 28}, .caption = texts::windowSetting,
         .font = heading, .fore = white, .align = Qt::AlignCenter},
        {.name = "ALL", .kind = Kind::CheckBox, .geometry = {30, 50, 120, 24}, .caption = texts::all, .font = box,
         .fore = white},
        {.name = "Frame1", .kind = Kind::Frame, .geometry = {20, 80, 380, 170}},
        {.name = "re", .kind = Kind::CheckBox, .geometry = {16, 10, 170, 24}, .caption = texts::regedit, .font = box,
         .fore = white, .parent = "Frame1"},
        {.name = "ge", .kind = Kind::CheckBox, .geometry = {16, 40, 170, 24}, .caption = texts::groupEdit,
         .font = box, .fore = white, .parent = "Frame1"},
        {.name = "nd", .kind = Kind::CheckBox, .geometry = {16, 70, 170, 24}, .caption = texts::noDrive, .font = box,
         .fore = white, .parent = "Frame1"},
        {.name = "nvd", .kind = Kind::CheckBox, .geometry = {16, 100, 170, 24}, .caption = texts::noViewDrive,
         .font = box, .fore = white, .parent = "Frame1"},
        {.name = "sr", .kind = Kind::CheckBox, .geometry = {16, 130, 170, 24}, .caption = texts::systemRestore,
         .font = box, .fore = white, .parent = "Frame1"},
        {.name = "sc", .kind = Kind::CheckBox, .geometry = {200, 10, 170, 24}, .caption = texts::search, .font = box,
         .fore = white, .parent = "Frame1"},
        {.name = "up", .kind = Kind::CheckBox, .geometry = {200, 40, 170, 24}, .caption = texts::usbAutorun,
         .font = box, .fore = white, .parent = "Frame1"},
        {.name = "nr", .kind = Kind::CheckBox, .geometry = {200, 70, 170, 24}, .caption = texts::run, .font = box,
         .fore = white, .parent = "Frame1"},
        {.name = "tm", .kind = Kind::CheckBox, .geometry = {200, 100, 170, 24}, .caption = texts::taskmanager,
         .font = box, .fore = white, .parent = "Frame1"},
        {.name = "nctp", .kind = Kind::CheckBox, .geometry = {200, 130, 170, 24}, .caption = texts::noCopyToUsb,
         .font = box, .fore = white, .parent = "Frame1"},
        {.name = "update", .kind = Kind::Button, .geometry = {30, 270, 110, 36}, .caption = texts::updateButton,
         .font = box, .pointer = true},
        {.name = "cmdrefresh", .kind = Kind::Button, .geometry = {155, 270, 110, 36},
         .caption = texts::refreshButton, .font = box, .pointer = true},
        {.name = "exit", .kind = Kind::Button, .geometry = {280, 270, 110, 36}, .caption = texts::exitButton,
         .font = box, .pointer = true},
    };
    return t;
}

RegMain::RegMain() : Form(regmainDesign()) {
    // The ID selector styles only the object named Frame1, so the boxes inside keep their own
    // look; a missing frame just goes unstyled.
    if (auto* frame = control<QWidget>(QStringLiteral("Frame1")))
        frame->setStyleSheet(QStringLiteral("#Frame1 { border: 2px solid white; border-radius: 12px; }"));
    // A click on ALL ticks or unticks the ten; the ten have no events of their own.
    connect(ALL(), &QCheckBox::clicked, this, &RegMain::ALL_Click);
    connect(control<QPushButton>(QStringLiteral("update")), &QPushButton::clicked, this, &RegMain::update_Click);
    connect(control<QPushButton>(QStringLiteral("cmdrefresh")), &QPushButton::clicked, this,
            &RegMain::cmdrefresh_Click);
    connect(control<QPushButton>(QStringLiteral("exit")), &QPushButton::clicked, this, &RegMain::exit_Click);
}

QCheckBox* RegMain::box(const QString& name) const { return control<QCheckBox>(name); }
QCheckBox* RegMain::ALL() const { return box(QStringLiteral("ALL")); }

platform::WindowSettingBoxes RegMain::boxes() const {
    platform::WindowSettingBoxes b;
    // Each short control name maps to one field, for example "nr" to run and "up" to usbAutorun;
    // the boxes are only read, none is changed.
    auto ticked = [this](const char* n) { return box(QString::fromLatin1(n))->isChecked(); };
    b.run = ticked("nr");
    b.taskmanager = ticked("tm");
    b.regedit = ticked("re");
    b.groupEdit = ticked("ge");
    b.systemRestore = ticked("sr");
    b.noDrive = ticked("nd");
    b.noViewDrive = ticked("nvd");
    b.usbAutorun = ticked("up");
    b.search = ticked("sc");
    b.noCopyToUsb = ticked("nctp");
    return b;
}

void RegMain::load() {
    // Kept at its design size, centred.
    ui::placeAtDesignSize(*this, design());
    // Opens with every box ticked, whatever the store holds.
    ALL()->setChecked(true);
    // Called by hand because setChecked does not emit clicked, so the connection made in the
    // constructor would not tick the ten.
    ALL_Click();
}

void RegMain::ALL_Click() {
    // Follows ALL's state after the click: ALL ticked ticks all ten, unticked clears all ten.
    const bool on = ALL()->isChecked();
    for (const QString& n : regmainBoxNames()) box(n)->setChecked(on);
}

namespace {
void showFailure(const kestrel::Failure& f) {
    // Uses the program title as caption and a single OK button, unlike the confirmations, which
    // use the Kestrel Information title.
    platform::messages().show(QString::fromLatin1(platform::programTitle()), f.description(), platform::MsgIcon::None,
                              platform::MsgButtons::Ok);
}
} // namespace

void RegMain::update_Click() {
    try {
        // Writes all ten values, ticked or not, in one call; the confirmation shows only when the
        // write did not throw.
        platform::writeWindowSettings(platform::policyStore(), boxes());
        platform::messages().show(texts::kestrelInformation, texts::windowSettingUpdated,
                                  platform::MsgIcon::Information);
    } catch (const kestrel::Failure& f) {
        showFailure(f);
    }
}

void RegMain::cmdrefresh_Click() {
    try {
        // The shell reads the policies again; no program is ended for it.
        platform::shellRefresh().refresh();
        // Shown only after refresh() returns without a Failure.
        platform::messages().show(texts::kestrelInformation, texts::windowRefreshed, platform::MsgIcon::Information);
    } catch (const kestrel::Failure& f) {
        showFailure(f);
    }
}

void RegMain::exit_Click() { close(); }

RegMain& regmain() { return ui::form<RegMain>(QStringLiteral("regmain")); }

void registerRegmain() {
    // The factory builds a new RegMain each time the registry calls it.
    ui::windows().setFactory(QStringLiteral("regmain"), [] { return new RegMain; });
}

} // namespace startup
