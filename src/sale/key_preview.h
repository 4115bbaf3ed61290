#pragma once
// Key preview: a window that sees every key before the control that has the
// focus. The preview watches the window and all its controls and hands each
// key press to its handler once, at the control the key was sent to, before
// that control handles it; the key then goes on unless the handler consumed it.
#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace sale {

// The Windows virtual-key code of a key (F1 = 112, A = 65, Left = 37, ...);
// 0 for keys without one.
int windowsKeyCode(const QKeyEvent& e);
// The shift state as the key handlers take it: 1 Shift, 2 Ctrl, 4 Alt.
int windowsShiftState(const QKeyEvent& e);

class KeyPreview : public QObject {
    Q_OBJECT
public:
    // Returns true to consume the key.
    using Handler = std::function<bool(QWidget* target, QKeyEvent* e)>;
    KeyPreview(QWidget& window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Handler handler_;
    // The key press last handed over and where it stood, so that its passage
    // up through the parent controls is not handed over again.
    const QEvent* last_ = nullptr;
    QPointer<QWidget> lastAt_;
};

} // namespace sale
