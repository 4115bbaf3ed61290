#pragma once
// The connection-lost screen: "Reconnect" opens the operational connection
// afresh; "Exit" leaves the sale screen for the login screen.
#include "registry.h"

class QLabel;

namespace ui {

DesignTable conlostDesign();

class ConLost : public Form {
    Q_OBJECT
public:
    ConLost();
    QLabel* Label4() const;

    // Reconnect (recon and lblrecon).
    void recon_Click();
    // Exit (eg and lbleg).
    void eg_Click();

protected:
    void load() override;
};

ConLost& conlost();

} // namespace ui
