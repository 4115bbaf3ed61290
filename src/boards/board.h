#pragma once
// The booking board: 100 offer prices with their quantity boxes for one coin
// weight. One component, two windows: frmdigitm2 (10 grams) and frmdigitm5
// (5 grams), differing only in their BoardKind table.
#include "logic/board_kind.h"
#include "logic/board_ladder.h"
#include "logic/board_values.h"
#include "ui/registry.h"

#include <QColor>

class QLabel;
class QLineEdit;
class QKeyEvent;

namespace boards {

ui::DesignTable boardDesign(const boardlogic::BoardKind& kind);

// Box colours.
inline const QColor kFocusGreen(0, 255, 0);
inline const QColor kBoxWhite(255, 255, 255);
inline const QColor kUndoYellow(255, 255, 0);

class Board : public ui::Form {
    Q_OBJECT
public:
    explicit Board(const boardlogic::BoardKind& kind);
    const boardlogic::BoardKind& kind() const { return kind_; }

    // Controls.
    QLineEdit* card122(int k) const;
    QLabel* Lnumber(int k) const;
    QLabel* lblprice(int k) const;
    QLineEdit* qty() const;
    QLineEdit* amt() const;
    QLineEdit* purqty() const;
    QLabel* label(const char* name) const;  // cdrawno, digit_cdrawtime, lbidno, openprice, ...

    // The price ladder the board offers; relabels the 100 price labels.
    const boardlogic::PriceLadder& ladder() const { return ladder_; }
    void setLadder(const boardlogic::PriceLadder& ladder);
    // The texts of the 100 boxes.
    boardlogic::BoxTexts boxTexts() const;
    std::int64_t totalCoins() const;
    // Empty when the board may be booked; otherwise the board's own refusal.
    QString bookingRefusal() const;

    // Public operations.
    void cleartext();
    // Splits the boxes into slips into the shared slip lists; the slip count.
    int breakticket();
    void keydown000(int index, int keyCode);
    void lblprice_Click(int index);
    void Lnumber_Click(int index);
    void openbuy_Click();

    // Puts the focus on a box, coloured first.
    void focusBox(int k, const QColor& colour);
    void setBoxColour(int k, const QColor& colour);
    QColor boxColour(int k) const;
    bool boxLocked(int k) const;

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void card122_Change(int k);
    void loadLastResult();
    void loadCurrentDraw();
    bool previewKey(QWidget* target, QKeyEvent* e);
    int boxIndex(const QObject* o) const;

    boardlogic::BoardKind kind_;
    boardlogic::PriceLadder ladder_;
    QLineEdit* boxes_[100] = {};
};

// The two boards: the open window, loaded on first use.
Board& frmdigitm2();
Board& frmdigitm5();
// The open board of the kind without creating it.
Board* existingBoard(const boardlogic::BoardKind& kind);
void registerBoards();

} // namespace boards
