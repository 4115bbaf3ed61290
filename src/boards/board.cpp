/*
 * Builds and drives the booking board for one coin weight. boardDesign lays out a fixed control
 * table: headings, a countdown, hidden labels that only hold values, and a 10 by 10 grid of
 * currency labels, price labels and quantity boxes. Board wraps the built form, caches the 100
 * boxes, and wires their edits and clicks to handlers that pass the box texts and price ladder to
 * boardlogic and write back totals, filled boxes, slip lists and lock states. Every key goes first
 * to the sale screen's key map, then through the board's focus moves and digit filter. Both board
 * windows are created on demand through the window registry, and their two factories are
 * registered together.
 */
#include "board.h"

#include "texts.h"

#include "data/terminal_data.h"
#include "data/dataconnection.h"
#include "data/state.h"
#include "logic/board_grid.h"
#include "logic/board_split.h"
#include "logic/draw_schedule.h"
#include "logic/formats.h"
#include "platform/clock.h"
#include "sale/key_preview.h"
#include "sale/sale_screen.h"
#include "ui/module1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace boards {

using boardlogic::BoardKind;
using ui::ControlDesign;
using ui::Kind;

namespace {

// Builds the indexed control names the board looks controls up by: indexed("dp", 7) gives "dp(7)".
QString indexed(const char* name, int k) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(k); }

// Only a kind whose weight equals kBoard10's is treated as ten grams; any other kind gets the
// five-gram colours and grid placement.
bool isTenGram(const BoardKind& kind) { return kind.weight == boardlogic::kBoard10.weight; }

} // namespace

ui::DesignTable boardDesign(const BoardKind& kind) {
    const bool ten = isTenGram(kind);
    ui::DesignTable t;
    t.window.name = QString::fromLatin1(kind.window);
    // Left 0, top 1515 twips, 15360 x 9765 twips.
    t.window.geometry = QRect(0, 101, 1024, 651);
    t.window.centred = false;
    const QColor back = ten ? QColor(0, 108, 112) : QColor(168, 24, 24);
    const QColor gridBack = ten ? QColor(150, 156, 160) : QColor(20, 120, 40);
    const QColor heading = ten ? QColor(255, 255, 255) : QColor(255, 255, 0);
    const QColor countdown = ten ? QColor(255, 255, 255) : QColor(0, 0, 0);
    t.window.back = back;
    const QString tnr = QStringLiteral("Times New Roman");
    const ui::FontDesign small{tnr, 9.75, true}, normal{tnr, 12, true}, big{tnr, 18, true}, huge{tnr, 26.25, true};
    const QColor lightGrey(224, 224, 224), lightBlue(192, 192, 255), grey(192, 192, 192);
    const Qt::Alignment centre = Qt::AlignCenter;
    // Makes an invisible label that only carries text, such as last_result, which loadLastResult
    // fills and other code can read.
    auto hidden = [&](const char* name, const QString& caption) {
        return ControlDesign{.name = name, .kind = Kind::Label, .geometry = {0, 0, 80, 20}, .caption = caption,
                             .font = small, .visible = false};
    };
    auto& c = t.controls;
    c = {
        // The board's headings (the background picture's texts).
        {.name = "hdrProduct", .kind = Kind::Label, .geometry = {12, 8, 130, 22}, .caption = texts::product,
         .font = normal, .fore = heading},
        {.name = "hdrSilver", .kind = Kind::Label, .geometry = {12, 30, 130, 30}, .caption = texts::silver,
         .font = big, .fore = QColor(230, 230, 230)},
        {.name = "hdrWeight", .kind = Kind::Label, .geometry = {150, 30, 150, 30},
         .caption = ten ? texts::weight10 : texts::weight5, .font = normal, .fore = heading},
        {.name = "hdrMarket", .kind = Kind::Label, .geometry = {12, 72, 290, 24}, .caption = texts::coinPriceOpenMarket,
         .font = normal, .fore = heading},
        {.name = "Label1(0)", .kind = Kind::Label, .geometry = {12, 98, 40, 30}, .caption = texts::rs, .font = normal,
         .fore = Qt::white},
        {.name = "opmarketpr", .kind = Kind::Label, .geometry = {52, 98, 130, 30}, .caption = "0.00", .font = big,
         .fore = Qt::white},
        {.name = "Label1(1)", .kind = Kind::Label, .geometry = {186, 98, 70, 30}, .caption = texts::gst,
         .font = normal, .fore = Qt::white},
        {.name = "hdrQty", .kind = Kind::Label, .geometry = {12, 140, 44, 28}, .caption = texts::qty, .font = normal,
         .fore = heading},
        {.name = "purqty", .kind = Kind::TextBox, .geometry = {58, 140, 84, 28}, .font = normal,
         .back = Qt::white, .align = centre},
        {.name = "openbuy", .kind = Kind::Label, .geometry = {156, 134, 134, 40}, .caption = texts::buyCoin,
         .font = normal, .fore = QColor(90, 40, 0), .back = QColor(255, 200, 40), .pointer = true, .align = centre},
        {.name = "coin", .kind = Kind::Shape, .geometry = {100, 188, 100, 100}, .back = QColor(200, 200, 210)},
        {.name = "img_flash", .kind = Kind::Label, .geometry = {12, 296, 290, 40}, .caption = texts::flashSale,
         .font = huge, .fore = QColor(255, 230, 0), .align = centre},
        {.name = "dissale_img", .kind = Kind::Label, .geometry = {12, 338, 290, 26},
         .caption = texts::bookAtDiscount, .font = normal, .fore = Qt::white, .align = centre},
        {.name = "hdrLastSold", .kind = Kind::Label, .geometry = {12, 400, 290, 26},
         .caption = texts::lastSoldDetails, .font = normal, .fore = heading},
        {.name = "hdrFsNo", .kind = Kind::Label, .geometry = {12, 430, 140, 26}, .caption = texts::fsNo,
         .font = normal, .fore = Qt::white},
        {.name = "lbidno", .kind = Kind::Label, .geometry = {156, 430, 140, 26}, .caption = texts::unknown,
         .font = normal, .fore = Qt::white},
        {.name = "hdrSoldPrice", .kind = Kind::Label, .geometry = {12, 460, 140, 26}, .caption = texts::soldPriceRs,
         .font = normal, .fore = Qt::white},
        {.name = "lsoldp", .kind = Kind::Label, .geometry = {156, 460, 140, 26}, .caption = texts::unknown,
         .font = normal, .fore = Qt::white},
        {.name = "hdrWeight2", .kind = Kind::Label, .geometry = {12, 540, 290, 26}, .caption = texts::weight5,
         .font = normal, .fore = heading, .visible = !ten},
        {.name = "hdrTotal", .kind = Kind::Label, .geometry = {12, 596, 140, 30}, .caption = texts::totalBooking,
         .font = normal, .fore = heading},
        {.name = "amt", .kind = Kind::TextBox, .geometry = {152, 596, 140, 30}, .font = big, .back = grey,
         .align = centre},
        // Along the top: the clock, the countdown and the bargain price.
        {.name = "hdrTime", .kind = Kind::Label, .geometry = {330, 2, 70, 22}, .caption = texts::time,
         .font = normal, .fore = heading},
        {.name = "ctime", .kind = Kind::Label, .geometry = {330, 24, 170, 28}, .font = big, .fore = Qt::white},
        {.name = "digith", .kind = Kind::Label, .geometry = {520, 4, 44, 48}, .caption = "00", .font = huge,
         .fore = countdown, .visible = false, .align = centre},
        {.name = "Label18(8)", .kind = Kind::Label, .geometry = {564, 4, 14, 48}, .caption = ":", .font = huge,
         .fore = countdown, .visible = false, .align = centre},
        {.name = "digitm", .kind = Kind::Label, .geometry = {580, 4, 50, 48}, .caption = "00", .font = huge,
         .fore = countdown, .align = centre},
        {.name = "Label18(9)", .kind = Kind::Label, .geometry = {630, 4, 14, 48}, .caption = ":", .font = huge,
         .fore = countdown, .align = centre},
        {.name = "digits", .kind = Kind::Label, .geometry = {644, 4, 50, 48}, .caption = "00", .font = huge,
         .fore = countdown, .align = centre},
        {.name = "hdrBargain", .kind = Kind::Label, .geometry = {730, 2, 280, 22}, .caption = texts::coinPriceBargain,
         .font = normal, .fore = heading, .align = centre},
        {.name = "openprice", .kind = Kind::Label, .geometry = {730, 24, 280, 30}, .font = big, .fore = Qt::white,
         .align = centre},
        // Hidden members.
        {.name = "qty", .kind = Kind::TextBox, .geometry = {0, 0, 80, 20}, .font = small, .visible = false,
         .align = centre},
        hidden("card1210_mrp", QString::fromLatin1(kind.weightText)),
        hidden("digit_cdrawtime", texts::drawTimeBefore),
        hidden("cdrawno", texts::drawNoBefore),
        hidden("digit_gamename", QString()),
        hidden("ra", texts::unknown),
        hidden("rtime", texts::unknown),
        hidden("last_result", texts::lastResultBefore),
    };
    // The grid of 100 cells in its frame.
    const QRect frame = ten ? QRect(314, 57, 701, 579) : QRect(308, 62, 714, 579);
    // The frame is appended after the main list, and the grid controls below name it as their
    // parent, so it must come before them.
    c.push_back({.name = "fragrid", .kind = Kind::Frame, .geometry = frame, .back = gridBack});
    c.push_back({.name = "Image2", .kind = Kind::Label, .geometry = {0, 4, frame.width(), 34},
                 .caption = texts::bargainHere, .font = big, .fore = heading, .parent = "fragrid", .align = centre});
    // Cell k sits at row k / 10 and column k % 10. For the ten-gram board, k = 23 gives x = 98 + 3
    // * 60 = 278 and top = 44 + 2 * 53 = 150, with its box at top + 20 = 170.
    const int left = ten ? 98 : 104, across = ten ? 60 : 61, top0 = 44, down = 53;
    for (int r = 0; r < 10; ++r) {
        const int top = top0 + r * down;
        // lblprice 0 to 9 are the row price headers and lblprice 10 to 19 the clickable quantity
        // headers under them; lblprice_Click receives these indexes 0 to 19.
        c.push_back({.name = indexed("lblprice", r), .kind = Kind::Label, .geometry = {6, top, 86, 18},
                     .caption = texts::price, .font = small, .back = lightGrey, .parent = "fragrid",
                     .align = centre});
        c.push_back({.name = indexed("lblprice", 10 + r), .kind = Kind::Label, .geometry = {6, top + 20, 86, 25},
                     .caption = texts::quantity, .font = small, .back = lightBlue, .parent = "fragrid",
                     .pointer = true, .align = centre});
        for (int col = 0; col < 10; ++col) {
            const int k = r * 10 + col, x = left + col * across;
            c.push_back({.name = indexed("dp", k), .kind = Kind::Label, .geometry = {x, top, 20, 18},
                         .caption = texts::rs, .font = {tnr, 8.25, true}, .back = lightGrey, .parent = "fragrid"});
            c.push_back({.name = indexed("Lnumber", k), .kind = Kind::Label, .geometry = {x + 20, top, 37, 18},
                         .font = small, .back = lightGrey, .parent = "fragrid", .pointer = true});
            // The box's white is the same kBoxWhite that eventFilter restores on FocusOut.
            c.push_back({.name = indexed("card122", k), .kind = Kind::TextBox, .geometry = {x, top + 20, 57, 25},
                         .font = {tnr, 11.25, true}, .back = kBoxWhite, .parent = "fragrid", .align = centre});
        }
    }
    return t;
}

// Relies on the control names boardDesign produced. The boxes are cached in boxes_ so boxIndex,
// card122 and the handlers avoid name lookups; each lambda captures its own index k by value.
Board::Board(const BoardKind& kind) : Form(boardDesign(kind)), kind_(kind) {
    for (int k = 0; k < 100; ++k) {
        QLineEdit* box = control<QLineEdit>(indexed("card122", k));
        boxes_[k] = box;
        box->setProperty("quantityBox", true);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, k] { card122_Change(k); });
        connect(control<ui::Label>(indexed("Lnumber", k)), &ui::Label::clicked, this, [this, k] { Lnumber_Click(k); });
    }
    for (int i = 0; i < 20; ++i)
        connect(control<ui::Label>(indexed("lblprice", i)), &ui::Label::clicked, this, [this, i] { lblprice_Click(i); });
    connect(control<ui::Label>("openbuy"), &ui::Label::clicked, this, &Board::openbuy_Click);
    // qty and amt are written only by card122_Change; amt also takes no focus, so keyboard moves
    // skip it.
    qty()->setReadOnly(true);
    amt()->setReadOnly(true);
    amt()->setFocusPolicy(Qt::NoFocus);
    // Every key goes to the sale screen's key map before the control sees it.
    new sale::KeyPreview(*this, [this](QWidget* target, QKeyEvent* e) { return previewKey(target, e); });
}

// Returns null for any index outside 0 to 99, which focusBox uses to ignore an out-of-range
// target.
QLineEdit* Board::card122(int k) const { return k >= 0 && k < 100 ? boxes_[k] : nullptr; }
QLabel* Board::Lnumber(int k) const { return control<QLabel>(indexed("Lnumber", k)); }
QLabel* Board::lblprice(int k) const { return control<QLabel>(indexed("lblprice", k)); }
QLineEdit* Board::qty() const { return control<QLineEdit>("qty"); }
QLineEdit* Board::amt() const { return control<QLineEdit>("amt"); }
QLineEdit* Board::purqty() const { return control<QLineEdit>("purqty"); }
QLabel* Board::label(const char* name) const { return control<QLabel>(QString::fromLatin1(name)); }

// The form is resized first, then the draw labels are filled, and finally the 100 prices are set
// from the open price of this board's weight in the sale state.
void Board::load() {
    Module1::ResizeForm(*this, design());
    loadLastResult();
    loadCurrentDraw();
    const auto& sale = state::sale();
    setLadder(boardlogic::priceLadder(isTenGram(kind_) ? sale.openprice10 : sale.openprice5));
}

// With no row, the labels keep their design captions. The draw time is accepted in DrawSchedule's
// text form or as HH:mm:ss, and is shown unchanged when neither parses.
void Board::loadLastResult() {
    const data::Recordset rows = terminal_data::lastResult(platform::clock().today(), texts::gameType, kind_.weight);
    if (rows.empty()) return;
    label("lbidno")->setText(rows.value(0, "DRAW_NO").textOrEmpty().trimmed());
    const QString drawTime = rows.value(0, "DRAW_TIME").textOrEmpty().trimmed();
    QTime t = boardlogic::DrawSchedule::drawTimeFromText(drawTime);
    if (!t.isValid()) t = QTime::fromString(drawTime, QStringLiteral("HH:mm:ss"));
    label("last_result")->setText(t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : drawTime);
    label("lsoldp")->setText(formats::money(formats::leadingNumber(rows.value(0, "SPRICE").textOrEmpty())));
    label("ra")->setText(formats::money(formats::leadingNumber(rows.value(0, "RESULT").textOrEmpty().trimmed())));
}

void Board::loadCurrentDraw() {
    const QTime now = platform::clock().time();
    // Milliseconds are dropped so the open draw is chosen at whole-second precision.
    const boardlogic::Draw d =
        boardlogic::DrawSchedule(kind_).openDraw(QTime(now.hour(), now.minute(), now.second()));
    label("digit_cdrawtime")->setText(d.closingText());
    label("digit_gamename")->setText(d.name());
    label("cdrawno")->setText(QString::number(d.number));
}

// ladder_ is kept for bookingRefusal and breakticket; only the captions of the 100 price labels
// and the two price labels change here.
void Board::setLadder(const boardlogic::PriceLadder& ladder) {
    ladder_ = ladder;
    label("openprice")->setText(ladder.openprice);
    label("opmarketpr")->setText(ladder.opmarketpr);
    for (int k = 0; k < 100; ++k) Lnumber(k)->setText(ladder.Lnumber[static_cast<std::size_t>(k)]);
}

boardlogic::BoxTexts Board::boxTexts() const {
    boardlogic::BoxTexts t;
    for (int k = 0; k < 100; ++k) t[static_cast<std::size_t>(k)] = boxes_[k]->text();
    return t;
}

// Recomputed from the current box texts on every call; no running total is kept.
std::int64_t Board::totalCoins() const { return boardlogic::boardTotals(boxTexts()).coins; }

QString Board::bookingRefusal() const { return boardlogic::bookingRefusal(ladder_, totalCoins()); }

// When absoluteBoxText offers a replacement, setting it fires textChanged again, and that nested
// call does the recount. Returning here avoids also counting the replaced text.
void Board::card122_Change(int k) {
    if (const auto absolute = boardlogic::absoluteBoxText(boxes_[k]->text())) {
        // Itself a change of the box, which recounts.
        boxes_[k]->setText(*absolute);
        return;
    }
    const boardlogic::BoardTotals totals = boardlogic::boardTotals(boxTexts());
    qty()->setText(totals.qty);
    amt()->setText(totals.amt);
}

// Clearing each box fires card122_Change, so qty and amt are recomputed box by box before being
// cleared at the end.
void Board::cleartext() {
    for (QLineEdit* box : boxes_) box->clear();
    purqty()->clear();
    amt()->clear();
    qty()->clear();
}

// The split replaces all three slip lists in the shared state at once, and the returned count is
// the split's own slip count.
int Board::breakticket() {
    // The price texts are the labels' captions at the moment of the split.
    boardlogic::PriceLadder prices = ladder_;
    for (int k = 0; k < 100; ++k) prices.Lnumber[static_cast<std::size_t>(k)] = Lnumber(k)->text();
    const boardlogic::SlipSplit split = boardlogic::breakticket(boxTexts(), prices, kind_);
    auto& slips = state::slips();
    slips.slip_lines = split.slip_lines;
    slips.slip_boxes = split.slip_boxes;
    slips.slip_quantities = split.slip_quantities;
    return split.count();
}

// A negative target from boardlogic means the key moves the focus nowhere.
void Board::keydown000(int index, int keyCode) {
    const int target = boardlogic::keydown000(index, keyCode);
    if (target < 0) return;
    focusBox(target, kFocusGreen);
}

// The colour is set before the focus moves. An index card122 rejects does nothing.
void Board::focusBox(int k, const QColor& colour) {
    if (!card122(k)) return;
    setBoxColour(k, colour);
    boxes_[k]->setFocus(Qt::OtherFocusReason);
}

void Board::setBoxColour(int k, const QColor& colour) {
    QPalette p = boxes_[k]->palette();
    p.setColor(QPalette::Base, colour);
    boxes_[k]->setPalette(p);
}

QColor Board::boxColour(int k) const { return boxes_[k]->palette().color(QPalette::Base); }

// A box's lock is its read-only flag, which previewKey sets on each key and eventFilter sets on
// each mouse press.
bool Board::boxLocked(int k) const { return boxes_[k]->isReadOnly(); }

namespace {
// Only boxes whose text differs are set, so textChanged, and with it card122_Change, fires just
// for those boxes.
void writeBoxes(QLineEdit* const* boxes, const boardlogic::BoxTexts& texts) {
    for (int k = 0; k < 100; ++k) {
        const QString& t = texts[static_cast<std::size_t>(k)];
        if (boxes[k]->text() != t) boxes[k]->setText(t);
    }
}
} // namespace

// When the fill yields nothing, the boxes are left untouched.
void Board::lblprice_Click(int index) {
    if (const auto filled = boardlogic::lblpriceFill(boxTexts(), index)) writeBoxes(boxes_, *filled);
}

void Board::Lnumber_Click(int index) {
    if (const auto filled = boardlogic::LnumberFill(boxTexts(), index)) writeBoxes(boxes_, *filled);
}

void Board::openbuy_Click() {
    // The flag waits for the card scan window, whose closing sets it back;
    // with no card scan window to show, no market buy is started.
    if (ui::windows().show(QStringLiteral("cardno"))) state::sale().market_buy = QStringLiteral("y");
}

// A linear search over the cached boxes; any object that is not a box gives -1, which previewKey
// and eventFilter treat as not a box.
int Board::boxIndex(const QObject* o) const {
    for (int k = 0; k < 100; ++k)
        if (boxes_[k] == o) return k;
    return -1;
}

// Returning true swallows the key; returning false lets the target control handle it.
bool Board::previewKey(QWidget* target, QKeyEvent* e) {
    ui::StillOpen open(this);
    const int keyCode = sale::windowsKeyCode(*e);
    sale::keyPreview(target, keyCode, sale::windowsShiftState(*e));
    // The key map may have closed the board (the exit, Q).
    if (!open) return true;
    // The lock and the filter apply only to quantity boxes; keys for other targets go on after the
    // key map has seen them.
    const int k = boxIndex(target);
    if (k < 0) return false;
    QLineEdit* box = boxes_[k];
    const Qt::KeyboardModifiers m = e->modifiers();
    // The lock is recomputed on every key from the held Shift, Ctrl and Alt modifiers.
    box->setReadOnly(boardlogic::boxLockedAfterKeyDown(keyCode, m & Qt::ShiftModifier, m & Qt::ControlModifier,
                                                        m & Qt::AltModifier));
    // A key that boardlogic maps to a focus move is consumed here, so the box never types it.
    if (boardlogic::keydown000(k, keyCode) >= 0) {
        keydown000(k, keyCode);
        return true;
    }
    // The character filter: Backspace, Tab and digits only, three typed at most.
    const QString text = e->text();
    // Keys with no text, such as function keys, pass to the box unfiltered.
    if (text.isEmpty()) return false;
    const char16_t code = text.at(0).unicode();
    if (!boardlogic::boxAcceptsCharacter(code)) return true;
    // Selected characters will be replaced, so they do not count toward the limit. For example,
    // with "123" and "23" selected, one character remains and a digit is let through.
    if (code >= u'0' && code <= u'9' &&
        box->text().size() - box->selectedText().size() >= boardlogic::kBoxMaxLength)
        return true;
    return false;
}

// Acts only on the cached boxes, and always passes the event on to Form's filter, returning its
// result, so the board never consumes these events itself.
bool Board::eventFilter(QObject* watched, QEvent* e) {
    const int k = boxIndex(watched);
    if (k >= 0) {
        switch (e->type()) {
        case QEvent::FocusIn: {
            setBoxColour(k, kFocusGreen);
            QPointer<QLineEdit> box = boxes_[k];
            // The selection is deferred to the event loop, so it runs after the focus event, and
            // any click that caused it, has been handled. The QPointer and the box context guard
            // against the box being gone by then.
            QTimer::singleShot(0, box, [box] {
                if (box && box->hasFocus()) box->selectAll();
            });
            break;
        }
        case QEvent::FocusOut:
            setBoxColour(k, kBoxWhite);
            break;
        case QEvent::MouseButtonPress:
            // A right-button press and any other press each set the lock from boardlogic's rule,
            // before the line edit handles the press.
            boxes_[k]->setReadOnly(
                boardlogic::boxLockedAfterMouseDown(static_cast<QMouseEvent*>(e)->button() == Qt::RightButton));
            break;
        default:
            break;
        }
    }
    return ui::Form::eventFilter(watched, e);
}

namespace {
Board* make(const BoardKind& kind) { return new Board(kind); }
} // namespace

// Both factories are registered together, so whichever accessor finds its own factory missing sets
// up both windows.
void registerBoards() {
    ui::windows().setFactory(QString::fromLatin1(boardlogic::kBoard10.window), [] { return make(boardlogic::kBoard10); });
    ui::windows().setFactory(QString::fromLatin1(boardlogic::kBoard5.window), [] { return make(boardlogic::kBoard5); });
}

// The registry's window call gives the open ten-gram board, creating it on first use, as the
// header states.
Board& frmdigitm2() {
    if (!ui::windows().hasFactory(QString::fromLatin1(boardlogic::kBoard10.window))) registerBoards();
    return *qobject_cast<Board*>(ui::windows().window(QString::fromLatin1(boardlogic::kBoard10.window)));
}

Board& frmdigitm5() {
    if (!ui::windows().hasFactory(QString::fromLatin1(boardlogic::kBoard5.window))) registerBoards();
    return *qobject_cast<Board*>(ui::windows().window(QString::fromLatin1(boardlogic::kBoard5.window)));
}

// Returns null when that kind of board is not open, and never creates one.
Board* existingBoard(const BoardKind& kind) {
    return qobject_cast<Board*>(ui::windows().existing(QString::fromLatin1(kind.window)));
}

} // namespace boards
