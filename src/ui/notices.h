#pragma once
// The small notice windows: the splash (frmload), the busy notice
// (frmprocess), the message window (frmmsgbox), the server's message screen
// (msglid), the sale-closed notice (bidclose) and the price-update notice
// (priceupdate). Each is a single named window; its accessor creates it on
// first use.
#include "registry.h"

#include "data/state.h"

#include <QString>

class QLabel;
class QTextEdit;
class QTimer;

namespace ui {

// What the sale screen writes for the notices (kept in the shared state).
using NoticeValues = state::SaleNotices;
inline NoticeValues& noticeValues() { return state::notices(); }

DesignTable frmloadDesign();
DesignTable frmprocessDesign();
DesignTable frmmsgboxDesign();
DesignTable msglidDesign();
DesignTable bidcloseDesign();
DesignTable priceupdateDesign();

class FrmLoad : public Form {
    Q_OBJECT
public:
    FrmLoad();

protected:
    void load() override;
};

class FrmProcess : public Form {
    Q_OBJECT
public:
    FrmProcess();
    QLabel* Label1() const;
    QLabel* lbltkt() const;

protected:
    void load() override;
};

class FrmMsgBox : public Form {
    Q_OBJECT
public:
    FrmMsgBox();
    // Each line sizes itself to its text.
    void setLblmsg(const QString& text);
    void setLblmsg2(const QString& text);
    QLabel* lblmsg() const;
    QLabel* lblmsg2() const;
    void cmdok_Click();

protected:
    void load() override;
};

class MsgLid : public Form {
    Q_OBJECT
public:
    MsgLid();
    QTextEdit* label1() const;
    void fclose_Click();

protected:
    void load() override;
};

class BidClose : public Form {
    Q_OBJECT
public:
    BidClose();
    QTimer* Timer1() const;
    void Timer1_Timer();

protected:
    void load() override;
};

class PriceUpdate : public Form {
    Q_OBJECT
public:
    PriceUpdate();
    QTimer* Timer1() const;
    void Timer1_Timer();

protected:
    void load() override;
};

// The accessors: the open window, loaded on first use.
FrmLoad& frmload();
FrmProcess& frmprocess();
FrmMsgBox& frmmsgbox();
MsgLid& msglid();
BidClose& bidclose();
PriceUpdate& priceupdate();

// The message window with its lines, modeless or modal (returns once OK was clicked).
void showMessageWindow(const QString& line1, const QString& line2 = {}, bool modal = false);

} // namespace ui
