// The terminal's entry: reads the deployment settings, wires the production
// services and opens the first screen.
#include "data/dataconnection.h"
#include "platform/desktop_screen.h"
#include "platform/desktop_shell.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/network.h"
#include "platform/program_settings.h"
#include "platform/settings.h"
#include "platform/update_close.h"
#include "startup/legal.h"
#include "sale/sale_screen.h"
#include "startup/login.h"
#include "ui/design.h"
#include "ui/message_box.h"
#include "ui/registry.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The terminal ends only by its own exit, never because a window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // A close request (the update's hand-over) ends the program in order.
    platform::quitOnCloseRequest();
    QApplication::setApplicationName(QString::fromLatin1(platform::programTitle()));
    QApplication::setOrganizationName(QString::fromLatin1(platform::programTitle()));
    // Fusion is applied only when the style factory can create it; otherwise the platform default
    // stays.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);
    ui::installFontSubstitutions();
    // Messages are installed before the settings are read, so a settings failure can still be
    // shown in a box.
    platform::installMessages(std::make_shared<ui::QtMessageService>());

    // A settings failure is written to stderr, shown as a critical message, and ends the program
    // with code 1 before any other service is installed.
    try {
        platform::installSettings(platform::loadSettingsFromEnvironment());
    } catch (const kestrel::Failure& f) {
        const QString text = QStringLiteral("The terminal's settings could not be read: %1").arg(f.description());
        std::fprintf(stderr, "kestrel: %s\n", qPrintable(text));
        platform::messages().show(QString(), text, platform::MsgIcon::Critical);
        return 1;
    }
    platform::installProgramSettings(std::make_shared<platform::QtProgramSettingsStore>());
    platform::installFiles(std::make_shared<platform::LocalFileSystem>());
    platform::installNetwork(std::make_shared<platform::SystemNetworkState>());
    platform::installScreen(std::make_shared<platform::PrimaryScreenInfo>());
    platform::installDesktopShell(std::make_shared<platform::SystemDesktopShell>());

    // The login and sale windows are registered before the legal window opens, so that window can
    // reach them through the registry.
    startup::registerLogin();
    sale::registerWindows();
    startup::legal().showWindow();
    // Runs until something quits the application. Afterwards every window is closed and the data
    // connections are reset before the exit code is returned.
    const int code = app.exec();
    ui::windows().closeAll();
    dataconnection::resetAll();
    return code;
}
