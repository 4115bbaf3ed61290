/*
 * Implements the production power-off and the process-wide power service. powerOff reads the
 * settings on every call, so a change to kiosk/allow_power_off or kiosk/power_off_command takes
 * effect at the next request, and the launcher is passed in so that tests start nothing.
 */
#include "kiosk_power.h"
#include "clock.h"
#include "settings.h"

#include <QProcess>

namespace platform {

// The default launcher starts the program detached, so powerOff returns as soon as the start
// succeeds or fails, without waiting for the command to end.
SystemPowerControl::SystemPowerControl()
    : SystemPowerControl([](const QString& program, const QStringList& arguments) {
          return QProcess::startDetached(program, arguments);
      }) {}

SystemPowerControl::SystemPowerControl(Launcher launcher) : launcher_(std::move(launcher)) {}

PowerControl::Outcome SystemPowerControl::powerOff() {
    if (!settings().boolValue(QStringLiteral("kiosk/allow_power_off"), false)) {
        recorded_.append(clock().now());
        return Outcome::Recorded;
    }
    // splitCommand respects quotes. A blank setting splits into no words, and the fallback below
    // then keeps the default command instead of launching an empty program name.
    QStringList command = QProcess::splitCommand(
        settings().value(QStringLiteral("kiosk/power_off_command"), QStringLiteral("systemctl poweroff")));
    if (command.isEmpty()) command = QStringList{QStringLiteral("systemctl"), QStringLiteral("poweroff")};
    // For example, "systemctl poweroff" gives the program systemctl and the arguments [poweroff].
    const QString program = command.takeFirst();
    return launcher_(program, command) ? Outcome::Started : Outcome::Failed;
}

namespace {
std::shared_ptr<PowerControl>& current() {
    static std::shared_ptr<PowerControl> p = std::make_shared<SystemPowerControl>();
    return p;
}
} // namespace

PowerControl& power() { return *current(); }
void installPower(std::shared_ptr<PowerControl> p) {
    // Installing null puts back a fresh production control, so power() always has an object to
    // return.
    current() = p ? std::move(p) : std::make_shared<SystemPowerControl>();
}

} // namespace platform
