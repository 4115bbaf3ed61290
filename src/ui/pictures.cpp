/*
 * Draws each picture into a new pixmap of fixed size with QPainter; nothing is cached, so every
 * call paints again. canvas gives the pre-filled surface that every picture starts from, and
 * drawCoin is the shared emblem that loading, logo and legalDocument place at different sizes.
 * legalDocument differs from the rest: it first tries a JPEG from the program folder and draws its
 * own page only when that file is missing or will not load.
 */
#include "pictures.h"

#include "platform/files.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ui::pictures {

namespace {
// A new QPixmap holds undefined pixels, so it is filled at once; the default fill is transparent,
// which leaves the corners outside rounded shapes see-through.
QPixmap canvas(int w, int h, const QColor& fill = Qt::transparent) {
    QPixmap p(w, h);
    p.fill(fill);
    return p;
}

void drawCoin(QPainter& p, QRectF r) {
    // The gradient's centre sits 15% of the size up and to the left of the disc's centre, so the
    // lightest spot falls top-left. Its radius is 0.6 of the width, a little more than the disc's
    // radius of 0.5, so the darkest stop lies just outside the rim.
    QRadialGradient g(r.center() - QPointF(r.width() * 0.15, r.height() * 0.15), r.width() * 0.6);
    g.setColorAt(0, QColor(250, 250, 255));
    g.setColorAt(0.6, QColor(190, 195, 205));
    g.setColorAt(1, QColor(120, 125, 140));
    // The rim pen is 4% of the width: 2.56 px on the 64 px coin of the loading picture and about
    // 3.6 px on the 90 px coin of the document page.
    p.setPen(QPen(QColor(90, 95, 110), r.width() * 0.04));
    p.setBrush(g);
    p.drawEllipse(r);
    // A kestrel's wing across the coin.
    QPainterPath wing;
    const QPointF c = r.center();
    // Every wing point is an offset from the centre in units of the half-width s, so the wing
    // scales with the coin.
    const double s = r.width() / 2;
    wing.moveTo(c.x() - s * 0.7, c.y() + s * 0.1);
    wing.cubicTo(c.x() - s * 0.2, c.y() - s * 0.6, c.x() + s * 0.3, c.y() - s * 0.5, c.x() + s * 0.7, c.y() - s * 0.2);
    wing.cubicTo(c.x() + s * 0.2, c.y() - s * 0.1, c.x() - s * 0.1, c.y() + s * 0.1, c.x() - s * 0.2, c.y() + s * 0.5);
    wing.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 80, 30));
    p.drawPath(wing);
}
} // namespace

QPixmap loading() {
    // The magenta fill stays visible only in the two-pixel margin and the corners outside the
    // rounded rectangle.
    QPixmap pm = canvas(403, 102, QColor(255, 0, 255));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 102);
    g.setColorAt(0, QColor(30, 40, 90));
    g.setColorAt(1, QColor(10, 15, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 399, 98), 14, 14);
    drawCoin(p, QRectF(18, 19, 64, 64));
    // A row of dots filling up, the picture of work in progress.
    for (int i = 0; i < 10; ++i) {
        // Ten dots, the first seven lit. At 27 px apart from x 110, the last dot spans 353 to 369
        // inside the 403 px width.
        p.setBrush(i < 7 ? QColor(255, 200, 60) : QColor(90, 100, 140));
        p.drawEllipse(QRectF(110 + i * 27, 43, 16, 16));
    }
    return pm;
}

QPixmap busy() {
    QPixmap pm = canvas(410, 88, Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 410, 0);
    g.setColorAt(0, QColor(0, 0, 0));
    g.setColorAt(1, QColor(25, 35, 60));
    p.fillRect(pm.rect(), g);
    // An hourglass at the left.
    QPainterPath glass;
    glass.moveTo(20, 14);
    glass.lineTo(56, 14);
    glass.lineTo(42, 44);
    glass.lineTo(56, 74);
    glass.lineTo(20, 74);
    glass.lineTo(34, 44);
    glass.closeSubpath();
    p.setPen(QPen(QColor(200, 200, 210), 3));
    p.setBrush(QColor(40, 50, 80));
    p.drawPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 60));
    // The sand is a small triangle resting on the lower bulb's floor.
    QPolygonF sand({QPointF(27, 70), QPointF(49, 70), QPointF(38, 56)});
    p.drawPolygon(sand);
    return pm;
}

QPixmap messageBack() {
    QPixmap pm = canvas(590, 294, QColor(240, 240, 240));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 294);
    g.setColorAt(0, QColor(255, 252, 230));
    g.setColorAt(1, QColor(250, 225, 160));
    p.fillRect(pm.rect(), g);
    // The 6 px outer pen, centred on a rectangle inset 3 px, covers the edge from 0 to 6 px; the
    // thin inner frame sits 12 px in.
    p.setPen(QPen(QColor(160, 90, 20), 6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 3, 584, 288));
    p.setPen(QPen(QColor(200, 140, 60), 2));
    p.drawRect(QRectF(12, 12, 566, 270));
    return pm;
}

QPixmap okButton() {
    QPixmap pm = canvas(120, 48);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 48);
    g.setColorAt(0, QColor(110, 200, 110));
    g.setColorAt(1, QColor(20, 120, 30));
    p.setPen(QPen(QColor(10, 70, 20), 2));
    p.setBrush(g);
    // A one-pixel inset keeps the 2 px border inside the 120 x 48 canvas.
    p.drawRoundedRect(QRectF(1, 1, 118, 46), 12, 12);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("OK"));
    return pm;
}

QPixmap conlostBack() {
    QPixmap pm = canvas(586, 206, QColor(128, 0, 128));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 586, 206);
    g.setColorAt(0, QColor(150, 20, 150));
    g.setColorAt(1, QColor(70, 0, 80));
    p.fillRect(pm.rect(), g);
    // A plug and its socket, pulled apart.
    p.setPen(QPen(QColor(230, 200, 240), 5, Qt::SolidLine, Qt::RoundCap));
    // The two cables end at the two plug bodies drawn below, which are 38 px apart. The short
    // lines at y 44 and 56 are the prongs, and the yellow strokes between x 293 and 299 are the
    // spark in the gap.
    p.drawLine(QPointF(190, 50), QPointF(265, 50));
    p.drawLine(QPointF(321, 50), QPointF(396, 50));
    p.setBrush(QColor(230, 200, 240));
    p.drawRoundedRect(QRectF(258, 36, 16, 28), 4, 4);
    p.drawRoundedRect(QRectF(312, 36, 16, 28), 4, 4);
    p.drawLine(QPointF(274, 44), QPointF(284, 44));
    p.drawLine(QPointF(274, 56), QPointF(284, 56));
    p.setPen(QPen(QColor(255, 220, 90), 3));
    p.drawLine(QPointF(293, 30), QPointF(299, 42));
    p.drawLine(QPointF(299, 58), QPointF(293, 70));
    p.setPen(QPen(QColor(200, 160, 210), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 584, 204));
    return pm;
}

QPixmap roundButton(const QColor& colour) {
    QPixmap pm = canvas(200, 56);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 56);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour.darker(130));
    p.setPen(QPen(colour.darker(200), 2));
    p.setBrush(g);
    // The 27 px corner radius equals half the 54 px height, so the ends are full half-circles.
    p.drawRoundedRect(QRectF(1, 1, 198, 54), 27, 27);
    return pm;
}

QPixmap logo() {
    QPixmap pm = canvas(240, 60);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    drawCoin(p, QRectF(4, 4, 52, 52));
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(230, 230, 235));
    // The name starts at x 64, just right of the 52 px coin drawn at x 4.
    p.drawText(QRectF(64, 0, 176, 60), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Kestrel"));
    return pm;
}

QPixmap legalDocument(int tab, const QString& caption) {
    const QString file =
        platform::SystemFolders::programFolder() + QStringLiteral("/doc/legal_%1.jpg").arg(tab);
    QPixmap supplied;
    if (QFile::exists(file) && supplied.load(file)) return supplied;
    QPixmap pm = canvas(1024, 600, QColor(64, 64, 64));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A 500 x 560 page centred across the width ((1024 - 500) / 2 = 262), with a dark copy 8 px
    // down and right as its shadow.
    const QRectF page(262, 20, 500, 560);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(page.translated(8, 8));
    p.setBrush(QColor(252, 250, 240));
    p.drawRect(page);
    p.setPen(QPen(QColor(150, 120, 60), 4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(page.adjusted(18, 18, -18, -18));
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(60, 40, 20));
    p.drawText(QRectF(page.left(), page.top() + 50, page.width(), 50), Qt::AlignCenter, caption);
    p.setPen(QPen(QColor(180, 170, 150), 3));
    for (int i = 0; i < 12; ++i) {
        const double y = page.top() + 150 + i * 28;
        p.drawLine(QPointF(page.left() + 60, y), QPointF(page.right() - (i % 3 == 2 ? 160 : 60), y));
    }
    drawCoin(p, QRectF(page.right() - 150, page.bottom() - 140, 90, 90));
    return pm;
}

} // namespace ui::pictures
