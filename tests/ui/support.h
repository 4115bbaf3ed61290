#pragma once
// What the window tests share: a fixed screen, the program's fonts and style,
// a registry emptied between tests, and a plain window for names that other
// parts of the program build (login, the sale screen, the boards).
#include "platform/desktop_screen.h"
#include "ui/design.h"
#include "ui/registry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyleFactory>
#include <memory>

namespace testing {

class ScopedScreen {
public:
    explicit ScopedScreen(QSize size = QSize(1024, 768)) : screen_(std::make_shared<platform::FixedScreenInfo>(size)) {
        platform::installScreen(screen_);
    }
    ~ScopedScreen() { platform::installScreen(nullptr); }
    void set(QSize s) { screen_->set(s); }

private:
    std::shared_ptr<platform::FixedScreenInfo> screen_;
};

inline void prepareWindowTests() {
    ui::installFontSubstitutions();
    if (QStyle* s = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(s);
}

// Closes every window and runs the deferred deletions.
inline void closeAllWindows() {
    ui::windows().closeAll();
    for (const char* name : {"login", "main", "frmdigitm2", "frmdigitm5", "viewbill", "status", "latecomer", "one",
                             "busy"})
        ui::windows().removeFactory(QString::fromLatin1(name));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline ui::DesignTable plainDesign(const QString& name) {
    ui::DesignTable t;
    t.window.name = name;
    t.window.geometry = QRect(0, 0, 200, 100);
    return t;
}

// Registers a plain window under the name.
inline void registerPlainWindow(const QString& name) {
    ui::windows().setFactory(name, [name] { return new ui::Form(plainDesign(name)); });
}

} // namespace testing
