/*
 * Holds the scaling state shared by all windows and the passes that stretch a window from the 1024
 * x 768 design to the screen. ResizeForm derives the x and y ratios from the screen size and hands
 * them to ScaleControls, which places each control and sets its font from its design row, then
 * places the window. Because every pass reads the design table rather than the widgets' current
 * geometry, scaling again does not compound.
 */
#include "module1.h"

#include "platform/desktop_screen.h"

#include <QComboBox>
#include <QtMath>

namespace Module1 {

QSize design_res(1024, 768);
int twips_x = 15, twips_y = 15;
int screen_width = 1024, screen_height = 768;
float x_ratio = 1.0f, y_ratio = 1.0f, font_ratio = 1.0f;
bool resize_form = false;

namespace {
// The platform has no twips: a pixel counts 15 twips, the design's measure.
constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel: 200 at a ratio of 1.334 gives 267.
int scaled(int v, float r) { return qRound(double(v) * double(r)); }
} // namespace

void ResizeForm(QWidget& form, const ui::DesignTable& design) {
    design_res = QSize(1024, 768);
    resize_form = true;
    const QSize screen = platform::screen().size();
    twips_x = kTwipsPerPixel;
    twips_y = kTwipsPerPixel;
    // At 15 twips per pixel in both directions the twips step cancels out, so screen_width and
    // screen_height are the screen's pixel size.
    screen_height = qRound(double(screen.height()) * kTwipsPerPixel / twips_y);
    screen_width = qRound(double(screen.width()) * kTwipsPerPixel / twips_x);
    // Example: a 1366 x 768 screen gives x = 1.334 and y = 1.0.
    const float x = float(double(screen_width) / double(design_res.width()));
    const float y = float(double(screen_height) / double(design_res.height()));
    ScaleControls(x, y, form, design);
    // The ratios are stored only after the controls are scaled.
    x_ratio = x;
    y_ratio = y;
}

void ScaleControls(float x, float y, QWidget& form, const ui::DesignTable& design) {
    font_ratio = (x + y) / 2.0f;
    for (const ui::ControlDesign& c : design.controls) {
        if (!ui::hasPlace(c.kind)) continue;
        auto* w = form.findChild<QWidget*>(c.name);
        if (!w) continue;
        const QRect& g = c.geometry;
        if (c.kind == ui::Kind::ComboBox) {
            // A drop-down list sizes its height to its font.
            w->setGeometry(scaled(g.x(), x), scaled(g.y(), y), scaled(g.width(), x), w->height());
        } else {
            w->setGeometry(scaled(g.x(), x), scaled(g.y(), y), scaled(g.width(), x), scaled(g.height(), y));
        }
        if (ui::hasFont(c.kind)) {
            // On that screen font_ratio is 1.167, so a 12 point font becomes 13 points. At 1024 x
            // 768 an 8.25 point font becomes 7.25 points.
            const float points = font_ratio * float(c.font.points) - 1.0f;
            w->setFont(ui::designFont(c.font, double(points)));
        }
    }
    if (resize_form) {
        const ui::WindowDesign& wd = design.window;
        const QSize screen(screen_width, screen_height);
        if (wd.maximized) {
            // A maximized window keeps covering the screen.
            form.setGeometry(QRect(QPoint(0, 0), screen));
        } else {
            const QRect g(scaled(wd.geometry.x(), x), scaled(wd.geometry.y(), y), scaled(wd.geometry.width(), x),
                          scaled(wd.geometry.height(), y));
            form.setGeometry(wd.centred ? ui::placeOnScreen(wd, g.size(), screen) : g);
        }
    }
}

} // namespace Module1

namespace ui {
void placeAtDesignSize(QWidget& form, const DesignTable& design) {
    const QSize screen = platform::screen().size();
    // The design size is kept while the placement uses the real screen size.
    form.setGeometry(placeOnScreen(design.window, design.window.geometry.size(), screen));
}
} // namespace ui
