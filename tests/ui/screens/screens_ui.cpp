// The notice windows and the connection-lost screen for the screen renderer.
#include "catalog.h"

#include "ui/conlost.h"
#include "ui/notices.h"

#include <QLabel>
#include <QTimer>

KESTREL_SCREEN(frmload, "frmload") { return &ui::frmload(); }

KESTREL_SCREEN(frmprocess, "frmprocess") {
    // The progress values are set before the window is built and shown, so the busy notice can
    // display 2 / 3.
    ui::noticeValues().current_slip = 2;
    ui::noticeValues().slip_count = 3;
    return &ui::frmprocess();
}

KESTREL_SCREEN(frmmsgbox, "frmmsgbox") {
    auto& w = ui::frmmsgbox();
    w.setLblmsg(QStringLiteral("Your Network Error ot Printer Error"));
    w.setLblmsg2(QStringLiteral("Error Number:-2147467259"));
    return &w;
}

KESTREL_SCREEN(msglid, "msglid") {
    ui::noticeValues().msg =
        QStringLiteral("Your terminal's balance is below the limit.\nPlease deposit before the next flash sale.");
    return &ui::msglid();
}

KESTREL_SCREEN(bidclose, "bidclose") {
    auto& w = ui::bidclose();
    // The notice closes on its first tick, so its timer is stopped to keep it up long enough to be
    // drawn.
    w.Timer1()->stop();
    return &w;
}

KESTREL_SCREEN(priceupdate, "priceupdate") {
    auto& w = ui::priceupdate();
    w.Timer1()->stop();
    return &w;
}

KESTREL_SCREEN(conlost, "conlost") { return &ui::conlost(); }

KESTREL_SCREEN(conlost_trying, "conlost-trying") {
    auto& w = ui::conlost();
    // Label4 stays hidden until a reconnect fails; showing it gives the "Trying To Connect..."
    // state without a real failure.
    w.Label4()->show();
    return &w;
}
