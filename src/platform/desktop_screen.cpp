/*
 * Hands out one replaceable ScreenInfo, starting with the primary screen's. Installing null puts
 * the primary screen back.
 */
#include "desktop_screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

QSize PrimaryScreenInfo::size() const {
    if (auto* s = QGuiApplication::primaryScreen()) return s->geometry().size();
    return QSize(1024, 768);
}

namespace {
// A function-local static, made on first use.
std::shared_ptr<ScreenInfo>& current() {
    static std::shared_ptr<ScreenInfo> s = std::make_shared<PrimaryScreenInfo>();
    return s;
}
} // namespace

ScreenInfo& screen() { return *current(); }
void installScreen(std::shared_ptr<ScreenInfo> s) {
    current() = s ? std::move(s) : std::make_shared<PrimaryScreenInfo>();
}

} // namespace platform
