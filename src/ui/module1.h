#pragma once
// Screen scaling: every window is laid out for 1024 x 768; ResizeForm
// stretches a window and its controls to the screen when the window loads and
// keeps the ratios it used for the report grids.
#include "design.h"

#include <QSize>

namespace Module1 {

// The design size, 1024 x 768.
extern QSize design_res;
extern int twips_x, twips_y;
extern int screen_width, screen_height;
// Screen pixels over 1024 and over 768, and their mean, of the last window scaled.
extern float x_ratio, y_ratio, font_ratio;
extern bool resize_form;

// Scales the window and every control of its design table from the design to
// the screen. Each call starts from the design values, so a window scaled again
// is never scaled twice.
void ResizeForm(QWidget& form, const ui::DesignTable& design);
// Places and sizes every control (and the window itself while resize_form is
// true) at the ratios; fonts become font_ratio times their design size less one point.
void ScaleControls(float x, float y, QWidget& form, const ui::DesignTable& design);

} // namespace Module1

namespace ui {
// For the windows that keep their design size: places the window on the
// screen (centred, or over the whole screen when maximized) without scaling.
void placeAtDesignSize(QWidget& form, const DesignTable& design);
} // namespace ui
