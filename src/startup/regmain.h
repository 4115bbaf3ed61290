#pragma once
// The Windows-settings window: ten boxes for the policy values of the kiosk
// lock-down, "ALL" to tick or untick them together, "UPDATE" to write every
// value, "REFRESH" to make the shell read them again and "EXIT".
#include "ui/registry.h"

class QCheckBox;

namespace platform {
struct WindowSettingBoxes;
}

namespace startup {

ui::DesignTable regmainDesign();

class RegMain : public ui::Form {
    Q_OBJECT
public:
    RegMain();

    QCheckBox* box(const QString& name) const;
    QCheckBox* ALL() const;
    // The ten boxes as "UPDATE" reads them.
    platform::WindowSettingBoxes boxes() const;

    void ALL_Click();
    void update_Click();
    void cmdrefresh_Click();
    void exit_Click();

protected:
    void load() override;
};

// The names of the ten boxes: the left column, then the right, each from the top.
const QStringList& regmainBoxNames();

RegMain& regmain();
void registerRegmain();

} // namespace startup
