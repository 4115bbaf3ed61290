/*
 * Defines six small notice windows: a loading window, printing progress, a two-line message box, a
 * full-screen server message, and two timed banners. Each has a design table built through
 * centredWindow and a form class that wires its pictures, labels and timers by control name. Most
 * of them scale to the screen in load through ResizeForm, while bidclose keeps its design size.
 * The accessors at the end return each window from the form registry, and showMessageWindow fills
 * the message box before showing it.
 */
#include "notices.h"

#include "module1.h"
#include "pictures.h"
#include "texts.h"

#include "platform/messages.h"

#include <QLabel>
#include <QTextEdit>
#include <QTimer>

namespace ui {

namespace {
const FontDesign timesBold12{QStringLiteral("Times New Roman"), 12, true};
const FontDesign arialBold1425{QStringLiteral("Arial"), 14.25, true};
const FontDesign arialItalic36{QStringLiteral("Arial"), 36, false, true};

WindowDesign centredWindow(const char* name, int w, int h, QColor back) {
    WindowDesign d;
    d.name = QString::fromLatin1(name);
    // Example: a 403 x 102 window starts at (310, 333), and a 1024 x 768 window starts at (0, 0).
    d.geometry = QRect((1024 - w) / 2, (768 - h) / 2, w, h);
    d.back = back;
    return d;
}
} // namespace

DesignTable frmloadDesign() {
    DesignTable t;
    t.window = centredWindow("frmload", 403, 102, QColor(255, 0, 255));
    t.controls = {{.name = "Image1", .kind = Kind::Picture, .geometry = {0, 0, 403, 102}}};
    return t;
}

DesignTable frmprocessDesign() {
    DesignTable t;
    t.window = centredWindow("frmprocess", 410, 88, Qt::black);
    t.controls = {
        {.name = "Image1", .kind = Kind::Picture, .geometry = {0, 0, 410, 88}},
        {.name = "Label1", .kind = Kind::Label, .geometry = {80, 30, 88, 28}, .caption = texts::printing,
         .font = timesBold12, .fore = Qt::white},
        {.name = "lbltkt", .kind = Kind::Label, .geometry = {170, 30, 200, 28}, .font = timesBold12,
         .fore = Qt::white},
    };
    return t;
}

DesignTable frmmsgboxDesign() {
    DesignTable t;
    t.window = centredWindow("frmmsgbox", 590, 294, QColor(240, 240, 240));
    t.controls = {
        {.name = "Image1", .kind = Kind::Picture, .geometry = {0, 0, 590, 294}},
        {.name = "lblmsg", .kind = Kind::Label, .geometry = {30, 62, 530, 32}, .font = arialBold1425,
         .fore = QColor(255, 0, 0), .autoSize = true},
        {.name = "lblmsg2", .kind = Kind::Label, .geometry = {30, 118, 530, 32}, .font = arialBold1425,
         .fore = QColor(255, 0, 0), .autoSize = true},
        {.name = "cmdok", .kind = Kind::Picture, .geometry = {235, 200, 120, 48}, .pointer = true},
    };
    return t;
}

DesignTable msglidDesign() {
    DesignTable t;
    // msglid covers the whole design screen, and its text area uses the same colour as the window.
    t.window = centredWindow("msglid", 1024, 768, QColor(192, 192, 255));
    const QColor blue(192, 192, 255);
    t.controls = {
        {.name = "label1", .kind = Kind::TextArea, .geometry = {40, 120, 944, 360},
         .font = {QStringLiteral("Times New Roman"), 27.75, true}, .fore = QColor(255, 0, 0), .back = blue},
        {.name = "Label2", .kind = Kind::Label, .geometry = {40, 500, 944, 64}, .caption = texts::contactAdministrator,
         .font = {QStringLiteral("Times New Roman"), 36, true}, .align = Qt::AlignCenter},
        {.name = "fclose", .kind = Kind::Label, .geometry = {896, 8, 120, 30}, .caption = texts::closeX,
         .font = {QStringLiteral("Times New Roman"), 14.25, true}, .pointer = true,
         .align = Qt::AlignRight | Qt::AlignVCenter},
    };
    return t;
}

DesignTable bidcloseDesign() {
    DesignTable t;
    t.window = centredWindow("bidclose", 657, 132, QColor(0, 0, 64));
    t.controls = {
        {.name = "Label1", .kind = Kind::Label, .geometry = {8, 8, 641, 116}, .caption = texts::saleClosed,
         .font = arialItalic36, .fore = Qt::white, .align = Qt::AlignCenter},
        {.name = "Timer1", .kind = Kind::Timer, .interval = 3000},
    };
    return t;
}

DesignTable priceupdateDesign() {
    DesignTable t;
    t.window = centredWindow("priceupdate", 1024, 768, QColor(255, 255, 0));
    // Because the window is maximized, ResizeForm makes it cover the whole screen instead of
    // centring it.
    t.window.maximized = true;
    t.controls = {
        {.name = "Label1", .kind = Kind::Label, .geometry = {112, 324, 800, 120}, .caption = texts::priceUpdating,
         .font = arialItalic36, .fore = Qt::white, .back = QColor(0, 128, 0), .align = Qt::AlignCenter},
        {.name = "Timer1", .kind = Kind::Timer, .interval = 2000},
    };
    return t;
}

// frmload

FrmLoad::FrmLoad() : Form(frmloadDesign()) { control<Picture>("Image1")->setPixmap(pictures::loading()); }

void FrmLoad::load() { Module1::ResizeForm(*this, design()); }

// frmprocess

FrmProcess::FrmProcess() : Form(frmprocessDesign()) { control<Picture>("Image1")->setPixmap(pictures::busy()); }

QLabel* FrmProcess::Label1() const { return control<QLabel>("Label1"); }
QLabel* FrmProcess::lbltkt() const { return control<QLabel>("lbltkt"); }

void FrmProcess::load() {
    Module1::ResizeForm(*this, design());
    const NoticeValues& v = noticeValues();
    // Example: a current_slip of 2 and a slip_count of 5 give "2", then slipSeparator, then "5" on
    // one line.
    lbltkt()->setText(QString::number(v.current_slip) + texts::slipSeparator + QString::number(v.slip_count));
}

// frmmsgbox

FrmMsgBox::FrmMsgBox() : Form(frmmsgboxDesign()) {
    control<Picture>("Image1")->setPixmap(pictures::messageBack());
    auto* ok = control<Picture>("cmdok");
    ok->setPixmap(pictures::okButton());
    connect(ok, &Picture::clicked, this, &FrmMsgBox::cmdok_Click);
}

QLabel* FrmMsgBox::lblmsg() const { return control<QLabel>("lblmsg"); }
QLabel* FrmMsgBox::lblmsg2() const { return control<QLabel>("lblmsg2"); }

namespace {
// A line sizes itself to its text and stays centred across the window.
void fitLine(QWidget& window, QLabel& l, const QString& text) {
    l.setText(text);
    // The top is read before adjustSize so that only the size and x position change.
    const int top = l.y();
    l.adjustSize();
    // Example: a 200 pixel line in a 590 pixel window moves to x = 195, and a line wider than the
    // window starts at 0.
    l.move(qMax(0, (window.width() - l.width()) / 2), top);
}
} // namespace

void FrmMsgBox::setLblmsg(const QString& text) { fitLine(*this, *lblmsg(), text); }
void FrmMsgBox::setLblmsg2(const QString& text) { fitLine(*this, *lblmsg2(), text); }

void FrmMsgBox::load() {
    Module1::ResizeForm(*this, design());
    lblmsg()->clear();
    lblmsg2()->clear();
}

void FrmMsgBox::cmdok_Click() { close(); }

// msglid

MsgLid::MsgLid() : Form(msglidDesign()) {
    auto* text = label1();
    // The message cannot be edited, has no horizontal scroll bar, and gets a vertical scroll bar
    // only when it runs past the height.
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(control<Label>("fclose"), &Label::clicked, this, &MsgLid::fclose_Click);
}

QTextEdit* MsgLid::label1() const { return control<QTextEdit>("label1"); }

void MsgLid::load() {
    try {
        Module1::ResizeForm(*this, design());
        // The server's text is shown as it came, never as markup.
        label1()->setPlainText(noticeValues().msg);
        // Selecting everything before setAlignment centres every paragraph, not only the one at
        // the cursor.
        label1()->selectAll();
        label1()->setAlignment(Qt::AlignHCenter);
        // The selection is then dropped and the cursor moved to the start, so the view opens at
        // the top with nothing highlighted.
        QTextCursor c = label1()->textCursor();
        c.clearSelection();
        c.movePosition(QTextCursor::Start);
        label1()->setTextCursor(c);
    } catch (...) {
        // An exception from the scaling or from filling the text shows the unknown-error message
        // and closes the window.
        platform::messages().show(texts::kestrel, texts::unknownError, platform::MsgIcon::Information);
        close();
    }
}

void MsgLid::fclose_Click() {
    // Three boxes appear in a row, numbered 0, 1 and 2 in their text, and each must be dismissed
    // before the window closes.
    for (int i = 0; i < 3; ++i)
        platform::messages().show(texts::kestrel, texts::warning + QString::number(i) + texts::againClickOnClose,
                                  platform::MsgIcon::Critical, platform::MsgButtons::Ok);
    close();
}

// bidclose: keeps its design size.

BidClose::BidClose() : Form(bidcloseDesign()) {
    connect(Timer1(), &QTimer::timeout, this, &BidClose::Timer1_Timer);
}

QTimer* BidClose::Timer1() const { return control<QTimer>("Timer1"); }

void BidClose::load() {
    // There is no scaling: the banner stays 657 x 132, centred on the real screen.
    placeAtDesignSize(*this, design());
    Timer1()->start();
}

void BidClose::Timer1_Timer() {
    // Stopping first makes the timer fire only once, so the banner closes 3000 ms after load.
    Timer1()->stop();
    close();
}

// priceupdate

PriceUpdate::PriceUpdate() : Form(priceupdateDesign()) {
    connect(Timer1(), &QTimer::timeout, this, &PriceUpdate::Timer1_Timer);
}

QTimer* PriceUpdate::Timer1() const { return control<QTimer>("Timer1"); }

void PriceUpdate::load() {
    Module1::ResizeForm(*this, design());
    // The handler below closes the window 2000 ms after load.
    Timer1()->start();
}

void PriceUpdate::Timer1_Timer() {
    Timer1()->stop();
    close();
}

// Each accessor returns the registered window of that name, which is the name its design gives the
// window.
FrmLoad& frmload() { return form<FrmLoad>(QStringLiteral("frmload")); }
FrmProcess& frmprocess() { return form<FrmProcess>(QStringLiteral("frmprocess")); }
FrmMsgBox& frmmsgbox() { return form<FrmMsgBox>(QStringLiteral("frmmsgbox")); }
MsgLid& msglid() { return form<MsgLid>(QStringLiteral("msglid")); }
BidClose& bidclose() { return form<BidClose>(QStringLiteral("bidclose")); }
PriceUpdate& priceupdate() { return form<PriceUpdate>(QStringLiteral("priceupdate")); }

void showMessageWindow(const QString& line1, const QString& line2, bool modal) {
    FrmMsgBox& box = frmmsgbox();
    box.setLblmsg(line1);
    // A null line2 leaves the second line as it was, while an empty non-null string is set and
    // clears it.
    if (!line2.isNull()) box.setLblmsg2(line2);
    if (modal)
        box.showModal();
    else
        box.showWindow();
}

} // namespace ui
