// The sale screen and its boards for the screen renderer.
#include "catalog.h"
#include "sale_world.h"

#include "boards/board.h"
#include "sale/sale_screen.h"
#include "ui/registry.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <memory>

namespace {

// Builds the world once for every screen the renderer asks for. The fake clock is fixed at
// 11:12:40, so the two local results of draw 7 lie in the past. Later calls only reopen a
// connection that an earlier screen closed and put the balance back to 2500.5.
testing::SaleWorld& world() {
    static std::unique_ptr<testing::SaleWorld> w;
    static std::unique_ptr<testing::ScopedFakeClock> clock;
    if (!w) {
        clock = std::make_unique<testing::ScopedFakeClock>(QDateTime(QDate(2026, 12, 15), QTime(11, 12, 40)));
        w = std::make_unique<testing::SaleWorld>();
        w->addLocalResult(7, 10, "11:05:00 AM", "1577", "77");
        w->addLocalResult(7, 5, "11:00:00 AM", "790", "90");
    }
    if (dataconnection::localConnection().State() == 0) dataconnection::OpenLocalConnection();
    if (dataconnection::serverConnection().State() == 0) dataconnection::OpenServerConnection();
    state::login().amount = 2500.5;
    return *w;
}

// The sale screen with the board in front painted where it stands.
QWidget* composed(bool tenGram) {
    world();
    sale::registerWindows();
    ui::windows().show("main");
    sale::Main* m = sale::existingMain();
    // btngm10_Click brings the 10-gram board forward; otherwise the 5-gram board stays in front,
    // as it is after the load.
    if (tenGram) m->btngm10_Click();
    boards::Board* b = m->visibleBoard();
    b->card122(5)->setText("300");
    b->card122(17)->setText("25");
    b->card122(42)->setText("7");
    m->show();
    QCoreApplication::processEvents();
    QPixmap shot = m->grab();
    {
        QPainter p(&shot);
        // The board is grabbed on its own and painted over the screen's shot at the board's
        // top-left, so its three filled boxes appear where the board stands.
        p.drawPixmap(b->geometry().topLeft(), b->grab());
    }
    static QLabel* picture = nullptr;
    // Only the latest picture is kept: the one from an earlier call is deleted first.
    delete picture;
    picture = new QLabel;
    picture->setPixmap(shot);
    picture->setGeometry(m->geometry());
    return picture;
}

} // namespace

KESTREL_SCREEN(main5, "main-frmdigitm5") { return composed(false); }
KESTREL_SCREEN(main10, "main-frmdigitm2") { return composed(true); }
KESTREL_SCREEN(main_only, "main") {
    world();
    sale::registerWindows();
    ui::windows().show("main");
    sale::Main* m = sale::existingMain();
    m->frmdn_Click();
    return m;
}
