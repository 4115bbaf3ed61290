#pragma once
// The terms screen: the terms picture in a scrolling frame and the agent's
// confirmation of being 18 or older, which leads to the login screen.
#include "ui/registry.h"

class QCheckBox;
class QPushButton;
class QScrollBar;
class QFrame;
namespace ui {
class Picture;
}

namespace startup {

ui::DesignTable rulesDesign();
// The terms picture under the program folder.
QString termsPicturePath();

class Rules : public ui::Form {
    Q_OBJECT
public:
    Rules();
    ui::Picture* Image1() const;
    QFrame* Frame3() const;
    QScrollBar* VScroll1() const;
    QCheckBox* chkagree() const;
    QPushButton* cmdnext() const;

    void language_Click();
    void VScroll1_Change(int value);
    void chkagree_Click();
    void cmdnext_Click();

protected:
    void load() override;

private:
    bool loadTerms();
};

Rules& rules();

} // namespace startup
