/*
 * Shows the terms screen: a logo, three language options, a tall terms picture scrolled inside a
 * fixed frame, an agree box and a Next button. The scroll bar drives the picture by moving it up
 * by the bar's value, with steps turned from twips into pixels and scaled by Module1::y_ratio;
 * load() sets the range after the form has been resized. Next is enabled only while the agree box
 * is ticked, and it shows the window registered as "login" before closing this one.
 */
#include "rules.h"

#include "texts.h"

#include "platform/files.h"
#include "ui/design.h"
#include "ui/module1.h"
#include "ui/pictures.h"

#include <QCheckBox>
#include <QFrame>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace startup {

using ui::Kind;

namespace {
// At the usual 96 pixels per inch, 1440 twips per inch make 15 twips per pixel.
constexpr double kTwipsPerPixel = 15.0;
// The scroll bar's design steps, in twips.
constexpr double kSmallChange = 50, kLargeChange = 100, kStartValue = 50;

// For example 50 twips at ratio 1.0 gives 3 pixels and 100 gives 7; at ratio 1.5, 50 gives 5; the
// floor of 1 keeps a step from becoming zero.
int pixels(double twips, float ratio) { return qMax(1, qRound(twips / kTwipsPerPixel * double(ratio))); }
} // namespace

QString termsPicturePath() { return platform::SystemFolders::programFolder() + QStringLiteral("/doc/english.jpg"); }

ui::DesignTable rulesDesign() {
    ui::DesignTable t;
    t.window.name = QStringLiteral("rules");
    t.window.geometry = QRect(0, 0, 1024, 768);
    t.window.maximized = true;
    t.window.back = QColor(64, 64, 64);
    const ui::FontDesign option{QStringLiteral("Times New Roman"), 9.75, true};
    const QColor yellow(255, 255, 0), darkGrey(64, 64, 64);
    // Image1 at 1000 by 2249 is far taller than Frame3 at 994 by 591, which clips it; the
    // difference is what the scroll bar covers.
    t.controls = {
        {.name = "Label1", .kind = Kind::Label, .geometry = {352, 8, 320, 36}, .caption = texts::rulesTitle,
         .font = {QStringLiteral("Times New Roman"), 18, true, false, true}, .fore = QColor(255, 0, 0),
         .align = Qt::AlignCenter},
        {.name = "Image2", .kind = Kind::Picture, .geometry = {8, 2, 192, 48}},
        {.name = "Frame1", .kind = Kind::Frame, .geometry = {640, 6, 378, 40}, .back = darkGrey},
        {.name = "opthind", .kind = Kind::Option, .geometry = {8, 8, 110, 24}, .caption = texts::hindi,
         .font = option, .fore = yellow, .back = darkGrey, .parent = "Frame1"},
        {.name = "optbeng", .kind = Kind::Option, .geometry = {124, 8, 120, 24}, .caption = texts::bengali,
         .font = option, .fore = yellow, .back = darkGrey, .parent = "Frame1"},
        {.name = "opteng", .kind = Kind::Option, .geometry = {250, 8, 120, 24}, .caption = texts::english,
         .font = option, .fore = yellow, .back = darkGrey, .parent = "Frame1"},
        {.name = "Frame2", .kind = Kind::Frame, .geometry = {6, 54, 1014, 595}},
        {.name = "Frame3", .kind = Kind::Frame, .geometry = {0, 2, 994, 591}, .back = QColor(128, 128, 128),
         .parent = "Frame2"},
        {.name = "Image1", .kind = Kind::Picture, .geometry = {0, 0, 1000, 2249}, .parent = "Frame3"},
        {.name = "VScroll1", .kind = Kind::VScrollBar, .geometry = {995, 2, 18, 591}, .parent = "Frame2"},
        {.name = "chkagree", .kind = Kind::CheckBox, .geometry = {237, 660, 550, 30}, .caption = texts::agree,
         .font = {QStringLiteral("Times New Roman"), 11.25}, .back = yellow},
        {.name = "cmdnext", .kind = Kind::Button, .geometry = {457, 706, 110, 40}, .caption = texts::next,
         .font = {QStringLiteral("Terminal"), 12, true}, .back = QColor(0, 255, 0), .enabled = false,
         .pointer = true},
    };
    return t;
}

Rules::Rules() : Form(rulesDesign()) {
    control<ui::Picture>("Image2")->setPixmap(ui::pictures::logo());
    for (const char* name : {"opthind", "optbeng", "opteng"})
        connect(control<QRadioButton>(QString::fromLatin1(name)), &QRadioButton::clicked, this,
                &Rules::language_Click);
    // setChecked does not emit clicked, so ticking English here loads nothing; the picture comes
    // from load().
    control<QRadioButton>("opteng")->setChecked(true);
    // The value changes on every step and on every movement of a dragged thumb.
    connect(VScroll1(), &QScrollBar::valueChanged, this, &Rules::VScroll1_Change);
    connect(chkagree(), &QCheckBox::clicked, this, &Rules::chkagree_Click);
    connect(cmdnext(), &QPushButton::clicked, this, &Rules::cmdnext_Click);
}

ui::Picture* Rules::Image1() const { return control<ui::Picture>("Image1"); }
QFrame* Rules::Frame3() const { return control<QFrame>("Frame3"); }
QScrollBar* Rules::VScroll1() const { return control<QScrollBar>("VScroll1"); }
QCheckBox* Rules::chkagree() const { return control<QCheckBox>("chkagree"); }
QPushButton* Rules::cmdnext() const { return control<QPushButton>("cmdnext"); }

void Rules::load() {
    Module1::ResizeForm(*this, design());
    chkagree()->setChecked(false);
    cmdnext()->setEnabled(false);
    loadTerms();
    // The scroll range reaches exactly the foot of the scaled picture in the scaled frame.
    QScrollBar* bar = VScroll1();
    // With valueChanged blocked, setting the range and the start value does not move the picture,
    // so it stays at its top although the bar stands a few pixels down. Unscaled, the range runs
    // from 0 to 1658 (2249 minus 591).
    const QSignalBlocker still(bar);
    bar->setRange(0, qMax(0, Image1()->height() - Frame3()->height()));
    bar->setSingleStep(pixels(kSmallChange, Module1::y_ratio));
    bar->setPageStep(pixels(kLargeChange, Module1::y_ratio));
    // It stands a little down at the start while the picture shows its top.
    bar->setValue(pixels(kStartValue, Module1::y_ratio));
}

bool Rules::loadTerms() {
    QPixmap terms;
    // A failed load returns false and leaves any earlier picture in place; both callers ignore the
    // result.
    if (!terms.load(termsPicturePath())) return false;
    Image1()->setPixmap(terms);
    return true;
}

// Each option reloads the picture from termsPicturePath.
void Rules::language_Click() { loadTerms(); }

// A value of 100 puts the picture's top 100 pixels above the frame's top; the frame clips what
// lies outside it.
void Rules::VScroll1_Change(int value) { Image1()->move(Image1()->x(), -value); }

void Rules::chkagree_Click() { cmdnext()->setEnabled(chkagree()->isChecked()); }

void Rules::cmdnext_Click() {
    // Guards a call made while the box is unticked, since the button's enabled state alone does
    // not stop a direct call.
    if (!chkagree()->isChecked()) return;
    // The login window is built elsewhere and registered under its name.
    ui::windows().show(QStringLiteral("login"));
    close();
}

Rules& rules() { return ui::form<Rules>(QStringLiteral("rules")); }

} // namespace startup
