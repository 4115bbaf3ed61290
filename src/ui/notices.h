#pragma once
// The small notice windows: the splash (frmload), the busy notice
// (frmprocess), the message window (frmmsgbox), the server's message screen
// (msglid), the sale-closed notice (bidclose) and the price-update notice
// (priceupdate). Each is a single named window; its accessor creates it on
// first use.
#include "registry.h"

#include <QString>

class QLabel;
class QTextEdit;
class QTimer;

namespace ui {

// Values the sale screen writes and the notices read: the booking progress
// (0 and 0 outside a booking run) and the server's message text.
struct NoticeValues {
    int current_slip = 0;
    int slip_count = 0;
    QString msg;
};
NoticeValues& noticeValues();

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
