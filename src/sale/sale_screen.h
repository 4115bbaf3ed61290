#pragma once
// The sale screen main: the agent's working window from login to logout. It
// hosts the two booking boards, the balances, the news ticker, the key map
// and the menu of the other screens.
#include "ui/registry.h"

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QWidget;

namespace boards {
class Board;
}

namespace sale {

ui::DesignTable mainDesign();

// Work of the sale screen that other parts of the program supply: the draw
// clock's tick, the booking run, the cancel of the last booking. Unset, each
// does nothing.
struct SaleHooks {
    std::function<void()> tick;
    std::function<void()> buy;
    std::function<void()> cancel;
};
SaleHooks& hooks();

// Key codes of the key map (Windows virtual-key codes).
namespace keys {
inline constexpr int F1 = 112, F2 = 113, F12 = 123;
}

class Main : public ui::Form {
    Q_OBJECT
public:
    Main();

    // Public values of the sale screen (kept in state::sale()).
    QString client_id() const;
    QString stockist_id() const;
    QString stockist_name() const;

    // Operations.
    void Form_KeyDown(int keyCode, int shift);
    void BALANCE_Click();
    void BTNCLEAR_Click();
    void btngm5_Click();
    void btngm10_Click();
    void frmdn_Click();
    void frmdn_LostFocus();
    void buy_Click();
    void btncancel_Click();
    void btnexit_Click();
    void timeleft_Timer();
    // Shows a window of the menu by its name (nothing when none is built yet).
    void openWindow(const QString& name);

    // The board in front: the visible one, 10 grams first; nullptr for none.
    boards::Board* visibleBoard() const;
    bool keyPreview() const { return key_preview_; }

    // A handler that yields marks the screen busy for as long as it runs: a
    // logout asked for meanwhile is carried out once the last such handler
    // has returned.
    class Busy {
    public:
        explicit Busy(Main& m);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        QPointer<Main> m_;
    };
    bool busy() const { return busy_ > 0; }
    bool logoutPending() const { return logout_pending_; }

    // Controls.
    QLabel* label(const char* name) const;
    QLineEdit* BARCODE() const;
    QTimer* timeleft() const;
    QFrame* frmcontrol() const;
    QWidget* s5gm() const;
    QWidget* S10gm() const;

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void runLoad();
    void showBoards();
    void switchTo(bool tenGram);
    void logout();
    void balanceClicked();
    void wireMenu(const char* image, const char* label, void (Main::*action)());
    void wireWindow(const char* image, const char* label, const QString& window);

    bool key_preview_ = false;
    int busy_ = 0;
    bool logout_pending_ = false;
    int panel_height_ = 0;
    int panel_top_ = 0;
};

// The open sale screen without creating it.
Main* existingMain();
Main& mainWindow();

// The key preview of the sale screen and of the boards: hands a key to the key
// map. While a box that takes letters (the slip scan box or any other text box
// but a board's quantity boxes) has the key, only function keys act.
void keyPreview(QWidget* target, int keyCode, int shift);

// Registers the sale screen and both boards with the window registry, and
// makes the windows opened from the sale screen members of its close set.
void registerWindows();

} // namespace sale
