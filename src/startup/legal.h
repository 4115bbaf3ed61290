#pragma once
// The first screen: the operating firm's registration documents on six tabs,
// with the firm's web address.
#include "ui/registry.h"

#include <QPointF>

class QTabWidget;
namespace ui {
class Picture;
}

namespace startup {

ui::DesignTable legalDesign();

class Legal : public ui::Form {
    Q_OBJECT
public:
    Legal();
    QTabWidget* XTab1() const;
    ui::Picture* Image2(int k) const;

    void XTab1_Change(int tab);
    // A click on any of the three Label2 lines.
    void Label2_Click();
    void cmdnexr_Click();

protected:
    void load() override;

private:
    QPointF image_place_; // Image2(0)'s scaled left and top
};

Legal& legal();

} // namespace startup
