/*
 * Builds and runs the connection-lost window: a design table of two picture buttons, each with a
 * label laid over the same rectangle, and a hidden status line. A click on a picture or on its
 * overlaid label reaches the same handler, so either part of a button works. Reconnect releases
 * the operational server connection, opens it again, then closes the window. Exit waits until the
 * windows are idle, then closes the sale set and this window and drops the connection before
 * showing the login screen. The window keeps its design size instead of scaling.
 */
#include "conlost.h"

#include <QPointer>

#include "module1.h"
#include "pictures.h"
#include "texts.h"

#include "data/dataconnection.h"
#include "platform/failure.h"
#include "platform/messages.h"

#include <QLabel>

namespace ui {

DesignTable conlostDesign() {
    DesignTable t;
    t.window.name = QStringLiteral("conlost");
    // This centres the window on the 1024 x 768 design: (1024 - 586) / 2 = 219 and (768 - 206) / 2
    // = 281.
    t.window.geometry = QRect((1024 - 586) / 2, (768 - 206) / 2, 586, 206);
    t.window.back = QColor(128, 0, 128);
    const FontDesign caption{QStringLiteral("Arial"), 14.25, true, true};
    // Each label comes after its picture in the table, so it is created later and lies on top of
    // it. Both parts set pointer, so the hand shows anywhere over the button.
    t.controls = {
        {.name = "Image1", .kind = Kind::Picture, .geometry = {0, 0, 586, 206}},
        {.name = "recon", .kind = Kind::Picture, .geometry = {60, 96, 200, 56}, .pointer = true},
        {.name = "lblrecon", .kind = Kind::Label, .geometry = {60, 96, 200, 56}, .caption = texts::reconnect,
         .font = caption, .fore = Qt::white, .pointer = true, .align = Qt::AlignCenter},
        {.name = "eg", .kind = Kind::Picture, .geometry = {326, 96, 200, 56}, .pointer = true},
        {.name = "lbleg", .kind = Kind::Label, .geometry = {326, 96, 200, 56}, .caption = texts::exit,
         .font = caption, .fore = Qt::white, .pointer = true, .align = Qt::AlignCenter},
        {.name = "Label4", .kind = Kind::Label, .geometry = {12, 172, 320, 26}, .caption = texts::tryingToConnect,
         .font = {QStringLiteral("Times New Roman"), 12, true}, .fore = Qt::white, .visible = false},
    };
    return t;
}

ConLost::ConLost() : Form(conlostDesign()) {
    control<Picture>("Image1")->setPixmap(pictures::conlostBack());
    auto* recon = control<Picture>("recon");
    recon->setPixmap(pictures::roundButton(QColor(40, 140, 60)));
    auto* eg = control<Picture>("eg");
    eg->setPixmap(pictures::roundButton(QColor(170, 40, 40)));
    connect(recon, &Picture::clicked, this, &ConLost::recon_Click);
    connect(control<Label>("lblrecon"), &Label::clicked, this, &ConLost::recon_Click);
    connect(eg, &Picture::clicked, this, &ConLost::eg_Click);
    connect(control<Label>("lbleg"), &Label::clicked, this, &ConLost::eg_Click);
}

QLabel* ConLost::Label4() const { return control<QLabel>("Label4"); }

// It keeps its design size on every screen.
void ConLost::load() { placeAtDesignSize(*this, design()); }

void ConLost::recon_Click() {
    try {
        // A state of 1 releases the connection first. Only a state of 0 after that lets the
        // reconnect go on; any other state ends the click without a message.
        if (dataconnection::serverConnection().State() == 1) dataconnection::releaseServerConnection();
        if (dataconnection::serverConnection().State() != 0) return;
        Label4()->show();
        // yield() lets other events run, so the window may be gone afterwards. open is tested
        // before the connection is touched.
        StillOpen open(this);
        yield();
        if (!open) return;
        // If opening throws, Label4 stays shown and the window stays open while the catch below
        // reports the failure. Only a successful open hides the line and closes the window.
        dataconnection::OpenServerConnection();
        Label4()->hide();
        close();
    } catch (const kestrel::Failure&) {
        platform::messages().show(texts::kestrel, texts::checkInternetConnection, platform::MsgIcon::Information);
    } catch (const std::exception&) {
        platform::messages().show(texts::kestrel, texts::checkInternetConnection, platform::MsgIcon::Information);
    }
}

void ConLost::eg_Click() {
    // A handler of the sale screen still waiting in a yield finishes first.
    windows().whenIdle([self = QPointer<ConLost>(this)] {
        // The windows opened from the sale screen close as at the sale screen's
        // own exit: the boards first, the sale screen last.
        windows().closeSet(QString::fromLatin1(saleSet()));
        // self is a QPointer, so a window already deleted by closeSet is skipped instead of being
        // closed through a stale pointer.
        if (self) self->close();
        // The dead operational connection goes too, so the next Enter or login opens a fresh one.
        dataconnection::releaseServerConnection();
        windows().show(QStringLiteral("login"));
    });
}

// Returns the registered instance named conlost, which is the name its design gives the window.
ConLost& conlost() { return form<ConLost>(QStringLiteral("conlost")); }

} // namespace ui
