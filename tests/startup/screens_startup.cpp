// The start-up screens for the screen renderer.
#include "catalog.h"

#include "startup/legal.h"
#include "startup/rules.h"

#include <QScrollBar>
#include <QTabWidget>

KESTREL_SCREEN(legal, "legal") { return &startup::legal(); }

// Index 3 of the tab widget returned by XTab1 is selected before returning, so this screen shows
// that tab instead of the one the window opens on.
KESTREL_SCREEN(legal_bis, "legal-tab3") {
    auto& w = startup::legal();
    w.XTab1()->setCurrentIndex(3);
    return &w;
}

KESTREL_SCREEN(rules, "rules") { return &startup::rules(); }

// Setting the scroll bar to its own maximum shows the end of the rules text, whatever its length.
KESTREL_SCREEN(rules_end, "rules-scrolled-to-end") {
    auto& w = startup::rules();
    w.VScroll1()->setValue(w.VScroll1()->maximum());
    return &w;
}
