/*
 * Builds the opening legal screen from a design table and drives it: six tab pictures of the
 * firm's documents, three clickable text lines and a Next button. The design puts tab 0's picture
 * in place and parks pictures 1 to 5 far off to the left. Load records picture 0's scaled
 * position, and a later tab change moves the chosen picture to that spot. A click on any of the
 * lines opens the firm's web address unless a kiosk setting forbids it. Next shows the rules
 * window and then closes this one.
 */
#include "legal.h"

#include "rules.h"
#include "texts.h"

#include "platform/desktop_shell.h"
#include "platform/settings.h"
#include "ui/design.h"
#include "ui/module1.h"
#include "ui/pictures.h"

#include <QPushButton>
#include <QTabWidget>

namespace startup {

using ui::ControlDesign;
using ui::FontDesign;
using ui::Kind;

// Geometry is given in 1024x768 design units, and Module1::ResizeForm scales it when the window
// loads.
ui::DesignTable legalDesign() {
    ui::DesignTable t;
    t.window.name = QStringLiteral("legal");
    t.window.geometry = QRect(0, 0, 1024, 768);
    t.window.maximized = true;
    t.window.back = QColor(64, 64, 64);
    const auto& s = platform::settings();
    // The web address and the firm line are read from the deployment settings once, when the table
    // is built.
    t.controls = {
        {.name = "Label1", .kind = Kind::Label, .geometry = {312, 4, 400, 34}, .caption = texts::legalDocument,
         .font = {QStringLiteral("Times New Roman"), 18, true, false, true}, .fore = QColor(255, 0, 0),
         .align = Qt::AlignCenter},
        {.name = "XTab1", .kind = Kind::Tabs, .geometry = {1, 40, 1022, 630}, .tabs = texts::legalTabs},
    };
    // Tab 0's picture stands in place; the others wait far to the left until their tab is chosen.
    for (int k = 0; k < 6; ++k)
        t.controls.push_back({.name = QStringLiteral("Image2(%1)").arg(k), .kind = Kind::Picture,
                              .geometry = {k == 0 ? 0 : -5000, 0, 1024, 600},
                              .parent = QStringLiteral("XTab1_%1").arg(k)});
    t.controls.push_back({.name = "Label2(6)", .kind = Kind::Label, .geometry = {10, 674, 880, 32},
                          .caption = texts::moreDetails, .font = {QStringLiteral("Times New Roman"), 20.25, true},
                          .fore = Qt::white});
    t.controls.push_back({.name = "Label2(7)", .kind = Kind::Label, .geometry = {10, 706, 700, 28},
                          .caption = s.value(QStringLiteral("firm/firm_web_address")),
                          .font = {QStringLiteral("Times New Roman"), 14.25, true, false, true},
                          .fore = QColor(0, 255, 255), .pointer = true});
    t.controls.push_back({.name = "Label2(0)", .kind = Kind::Label, .geometry = {10, 738, 880, 26},
                          .caption = s.value(QStringLiteral("firm/legal_firm_line")),
                          .font = {QStringLiteral("Times New Roman"), 12, true}, .fore = QColor(255, 255, 128),
                          .pointer = true});
    t.controls.push_back({.name = "cmdnexr", .kind = Kind::Button, .geometry = {904, 716, 110, 40},
                          .caption = texts::next, .font = {QStringLiteral("Terminal"), 12, true},
                          .back = QColor(0, 255, 0), .pointer = true});
    return t;
}

Legal::Legal() : Form(legalDesign()) {
    // Each picture is drawn from its tab index and tab title, so legalTabs must hold at least six
    // titles or at() goes out of range.
    for (int k = 0; k < 6; ++k) Image2(k)->setPixmap(ui::pictures::legalDocument(k, texts::legalTabs.at(k)));
    connect(XTab1(), &QTabWidget::currentChanged, this, &Legal::XTab1_Change);
    for (const char* name : {"Label2(6)", "Label2(7)", "Label2(0)"})
        connect(control<ui::Label>(QString::fromLatin1(name)), &ui::Label::clicked, this, &Legal::Label2_Click);
    connect(control<QPushButton>("cmdnexr"), &QPushButton::clicked, this, &Legal::cmdnexr_Click);
}

QTabWidget* Legal::XTab1() const { return control<QTabWidget>("XTab1"); }
ui::Picture* Legal::Image2(int k) const { return control<ui::Picture>(QStringLiteral("Image2(%1)").arg(k)); }

void Legal::load() {
    Module1::ResizeForm(*this, design());
    // This is read after the resize, so the spot is in scaled coordinates. Picture 0 is the only
    // one placed on screen, so its spot is where every other picture is brought.
    image_place_ = Image2(0)->pos();
}

void Legal::XTab1_Change(int tab) {
    // Tab 0 needs no move. A picture that has been moved stays there, so returning to its tab
    // later simply shows it again.
    if (tab >= 1 && tab <= 5) Image2(tab)->move(image_place_.toPoint());
}

void Legal::Label2_Click() {
    const auto& s = platform::settings();
    // A kiosk deployment may keep the agent away from the browser.
    if (!s.boolValue(QStringLiteral("kiosk/allow_web_link"), true)) return;
    // The caption shows the stored address as it is, so the scheme text is put in front of it
    // before the address is opened.
    platform::desktopShell().openAddress(texts::webScheme + s.value(QStringLiteral("firm/firm_web_address")));
}

void Legal::cmdnexr_Click() {
    // The rules window is shown first, so the next screen is already up when this one closes.
    rules().showWindow();
    close();
}

// Reaches the legal window through the window registry, using the same name the design gives the
// window.
Legal& legal() { return ui::form<Legal>(QStringLiteral("legal")); }

} // namespace startup
