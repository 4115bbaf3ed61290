/*
 * Translates Qt key presses into Windows virtual-key codes and a 1/2/4 shift mask, and runs a
 * key-press filter over a window and the controls it has at construction. When a control leaves a
 * key unhandled, Qt delivers the same QKeyEvent to its parent widget. last_ and lastAt_ recognise
 * that climb so the handler sees each press only once. The handler's return value decides whether
 * the key is swallowed.
 */
#include "key_preview.h"

#include <QKeyEvent>
#include <QWidget>

namespace sale {

int windowsKeyCode(const QKeyEvent& e) {
    const int k = e.key();
    // Letters map by offset from 65, so Key_C gives 67.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (e.modifiers() & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : 48 + (k - Qt::Key_0);
    // F1 gives 112, so F24 gives 135.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    // Backtab is Qt's Shift+Tab; it reports Tab, and the Shift bit comes from windowsShiftState.
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

int windowsShiftState(const QKeyEvent& e) {
    int s = 0;
    if (e.modifiers() & Qt::ShiftModifier) s |= 1;
    if (e.modifiers() & Qt::ControlModifier) s |= 2;
    if (e.modifiers() & Qt::AltModifier) s |= 4;
    return s;
}

KeyPreview::KeyPreview(QWidget& window, Handler handler) : QObject(&window), handler_(std::move(handler)) {
    window.installEventFilter(this);
    // Only controls that exist now get the filter; widgets created later bypass the preview.
    for (QWidget* w : window.findChildren<QWidget*>()) w->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    // A key the control left unhandled passes on to its parents: the same
    // event, one parent up from where it was last seen.
    if (e == last_ && lastAt_ && lastAt_->parentWidget() == w) {
        lastAt_ = w;
        return false;
    }
    last_ = e;
    lastAt_ = w;
    // Returning true stops the event here, so neither the target nor its parents receive it.
    return handler_(w, static_cast<QKeyEvent*>(e));
}

} // namespace sale
