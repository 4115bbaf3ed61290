#pragma once
// Power-off of the terminal PC ("Power -F6"). The caller closes its open
// connections first. The machine is powered off only where the deployment
// setting kiosk/allow_power_off is true; otherwise the request is recorded
// and nothing else happens. The command is kiosk/power_off_command (default
// "systemctl poweroff"), started without waiting.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

class PowerControl {
public:
    enum class Outcome {
        Started,  // the power-off command was started
        Recorded, // power-off is not allowed here: the request was recorded
        Failed,   // allowed, but the command could not be started
    };
    virtual ~PowerControl() = default;
    virtual Outcome powerOff() = 0;
};

class SystemPowerControl : public PowerControl {
public:
    // Starts a program with its arguments without waiting; true when it started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
    SystemPowerControl();
    explicit SystemPowerControl(Launcher launcher);

    Outcome powerOff() override;
    // The requests that were recorded instead of acted on (clock times).
    const QList<QDateTime>& recordedRequests() const { return recorded_; }

private:
    Launcher launcher_;
    QList<QDateTime> recorded_;
};

// Counts the requests and powers nothing off.
class RecordingPowerControl : public PowerControl {
public:
    Outcome powerOff() override {
        ++requests;
        return answer;
    }
    int requests = 0;
    Outcome answer = Outcome::Recorded;
};

PowerControl& power();
void installPower(std::shared_ptr<PowerControl> p);

} // namespace platform
