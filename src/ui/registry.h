#pragma once
// Windows are single named instances: created on first use, closed by
// destroying them (deferred, since a handler of the window may still be on
// the stack), and built afresh from their design at the next use. Hiding
// keeps a window. Values that outlive a window live in plain state objects.
#include "design.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QEventLoop;

namespace ui {

// The base of every window: built from its design table; its load runs once,
// when the registry first creates it.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(DesignTable design, QWidget* parent = nullptr);
    ~Form() override;

    const DesignTable& design() const { return design_; }
    const QString& name() const { return design_.window.name; }
    // True from the moment the window was closed until it is gone.
    bool closing() const { return closing_; }
    // Shows it without blocking; a window already shown is only brought forward.
    void showWindow();
    // Shows it modal and returns when it has been closed.
    void showModal();

    template <class T> T* control(const QString& name) const { return findChild<T*>(name); }

protected:
    friend class WindowRegistry;
    // The window's load: runs once, right after the window is created.
    virtual void load() {}
    void closeEvent(QCloseEvent* e) override;

private:
    DesignTable design_;
    bool closing_ = false;
    QEventLoop* modal_loop_ = nullptr;
};

class WindowRegistry {
public:
    using Factory = std::function<Form*()>;

    // What builds the window of a name; later parts of the program register theirs.
    void setFactory(const QString& name, Factory f);
    bool hasFactory(const QString& name) const;
    void removeFactory(const QString& name) { factories_.remove(name); }
    // The open window of the name, created and loaded when there is none
    // (nullptr when nothing can build it).
    Form* window(const QString& name);
    // The open window of the name without creating it.
    Form* existing(const QString& name) const;
    bool exists(const QString& name) const { return existing(name) != nullptr; }
    // Shows the window of the name, creating it first; false when nothing builds it.
    bool show(const QString& name);
    // Closes the window of the name when it is open; nothing otherwise.
    void close(const QString& name);
    void hide(const QString& name);

    // Named sets of windows closed together (the windows opened from the sale screen).
    void joinSet(const QString& set, const QString& name);
    QStringList members(const QString& set) const;
    // Closes every open member of the set, in the order they joined.
    void closeSet(const QString& set);

    // Closes every window and deletes them at once (tests and the program's end).
    void closeAll();

    // Called by a window that is closing.
    void forget(Form* w);

    // A handler that waits in a yield (a booking, a scan, a balance refresh)
    // marks itself busy; a closing action that arrives meanwhile (a logout, the
    // connection-lost screen's "Exit") runs only after the last such handler
    // has returned to the message loop, and at once when none is waiting.
    void enterBusy() { ++busy_; }
    void leaveBusy();
    bool busy() const { return busy_ > 0; }
    void whenIdle(std::function<void()> action);

private:
    int busy_ = 0;
    std::vector<std::function<void()>> idle_;
    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<Form>> open_;
    QHash<QString, QStringList> sets_;
};

WindowRegistry& windows();

// The typed accessor of a window class: the open instance, created and loaded
// on first use.
template <class W> W& form(const QString& name) {
    auto& r = windows();
    if (!r.hasFactory(name)) r.setFactory(name, [] { return new W; });
    Form* f = r.window(name);
    auto* w = qobject_cast<W*>(f);
    Q_ASSERT(w);
    return *w;
}

// The windows the sale screen opens, closed by its exit and by the
// connection-lost screen's "Exit"; later windows join it with joinSet.
inline const char* saleSet() { return "sale"; }

// Yields to the message loop, where the program waits for its windows to paint
// or for the agent.
void yield();

// After a yield a handler checks that its window is still open.
class StillOpen {
public:
    explicit StillOpen(Form* w) : w_(w) {}
    explicit operator bool() const { return w_ && !w_->closing(); }

private:
    QPointer<Form> w_;
};

} // namespace ui
