/*
 * Implements the windows' base class and the registry that owns them by name. A window is built
 * from its design table in the constructor and recorded under its name by the registry before its
 * load runs. Closing it marks it as closing, removes it from the registry, ends any modal loop
 * waiting on it and schedules its deletion, so the next request builds a new one. The registry
 * also keeps named sets closed together and a busy count that holds back closing actions until no
 * handler is waiting in a yield.
 */
#include "registry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

namespace ui {

Form::Form(DesignTable design, QWidget* parent) : QWidget(parent), design_(std::move(design)) {
    // Uses the member design_, because the parameter has already been moved from by this point.
    buildForm(*this, design_);
}

Form::~Form() {
    windows().forget(this);
    // The window can be deleted directly by closeAll. Ending the loop here lets a showModal that
    // is waiting on this window return.
    if (modal_loop_) modal_loop_->quit();
}

void Form::showWindow() {
    if (closing_) return;
    show();
    // The offscreen platform (tests, the screen renderer) has no stacking to change.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
}

void Form::showModal() {
    if (closing_) return;
    // A second request while a modal loop already runs only brings the window forward; no nested
    // loop is started.
    if (modal_loop_) {
        showWindow();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    showWindow();
    QEventLoop loop;
    modal_loop_ = &loop;
    // The window may be deleted while the loop runs (through deleteLater or closeAll), so its
    // members are reset only if it still exists.
    QPointer<Form> self(this);
    loop.exec();
    if (self) {
        modal_loop_ = nullptr;
        setWindowModality(Qt::NonModal);
    }
}

void Form::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // When the base handler leaves the event ignored, the window stays open and nothing below
    // runs.
    if (!e->isAccepted()) return;
    closing_ = true;
    windows().forget(this);
    if (modal_loop_) modal_loop_->quit();
    // The deletion is deferred because the handler that closed the window may still be on the
    // stack.
    deleteLater();
}

void WindowRegistry::setFactory(const QString& name, Factory f) { factories_.insert(name, std::move(f)); }

bool WindowRegistry::hasFactory(const QString& name) const { return factories_.contains(name); }

Form* WindowRegistry::existing(const QString& name) const {
    const QPointer<Form> w = open_.value(name);
    // A window that is closing counts as absent, so window() builds a new one while the old one
    // awaits deletion.
    return w && !w->closing() ? w.data() : nullptr;
}

Form* WindowRegistry::window(const QString& name) {
    if (Form* w = existing(name)) return w;
    const auto f = factories_.find(name);
    // A name with no factory, or an empty one, gives nullptr and leaves no entry behind.
    if (f == factories_.end() || !*f) return nullptr;
    Form* w = (*f)();
    if (!w) return nullptr;
    // The window is recorded before its load runs, so code in load that looks the name up finds
    // this instance and does not build a second one.
    open_.insert(name, w);
    w->load();
    return w;
}

bool WindowRegistry::show(const QString& name) {
    Form* w = window(name);
    if (!w) return false;
    w->showWindow();
    return true;
}

void WindowRegistry::close(const QString& name) {
    if (Form* w = existing(name)) w->close();
}

void WindowRegistry::hide(const QString& name) {
    if (Form* w = existing(name)) w->hide();
}

void WindowRegistry::joinSet(const QString& set, const QString& name) {
    QStringList& s = sets_[set];
    // Repeated joins are ignored, and each name keeps the place of its first join.
    if (!s.contains(name)) s.append(name);
}

QStringList WindowRegistry::members(const QString& set) const { return sets_.value(set); }

void WindowRegistry::closeSet(const QString& set) {
    // members returns a copy, so windows leaving the registry while they close do not disturb the
    // loop.
    for (const QString& name : members(set)) close(name);
}

void WindowRegistry::closeAll() {
    // The list is copied because each close calls forget, which erases from open_.
    const auto all = open_.values();
    for (const QPointer<Form>& w : all)
        if (w && !w->closing()) w->close();
    // Windows already closed and still waiting for deleteLater are deleted here at once; a
    // QPointer that has become null gives a delete of nullptr, which does nothing.
    for (const QPointer<Form>& w : all) delete w.data();
    open_.clear();
}

void WindowRegistry::forget(Form* w) {
    for (auto it = open_.begin(); it != open_.end();) {
        // Also drops entries whose window is already gone.
        if (it->isNull() || it->data() == w)
            it = open_.erase(it);
        else
            ++it;
    }
}

namespace {
WindowRegistry* makeRegistry() {
    auto* r = new WindowRegistry;
    // The windows opened from the sale screen, in the order its exit closes them.
    for (const char* name : {"frmdigitm2", "frmdigitm5", "frmload", "frmprocess", "resultreport", "salerep", "status",
                             "card_led", "cardinfo", "delform", "main"})
        r->joinSet(QString::fromLatin1(saleSet()), QString::fromLatin1(name));
    return r;
}
} // namespace

WindowRegistry& windows() {
    static WindowRegistry* r = makeRegistry();
    return *r;
}

void WindowRegistry::leaveBusy() {
    // The count never drops below zero. Queued actions wait until it reaches zero.
    if (busy_ > 0) --busy_;
    if (busy_ > 0 || idle_.empty()) return;
    // After the handler has returned to the message loop.
    QTimer::singleShot(0, [this] {
        // Another handler may have become busy before the timer fired; the actions then stay
        // queued for its leaveBusy.
        if (busy_ > 0) return;
        // The list is moved out before running, so an action that queues another while busy adds
        // to a fresh list.
        auto actions = std::move(idle_);
        idle_.clear();
        for (auto& a : actions) a();
    });
}

void WindowRegistry::whenIdle(std::function<void()> action) {
    if (busy_ == 0) {
        action();
        return;
    }
    idle_.push_back(std::move(action));
}

void yield() { QCoreApplication::processEvents(); }

} // namespace ui
