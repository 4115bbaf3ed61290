// Renders every window of the catalog at 1024 x 768 and at 1920 x 1080 into
// PNG files: OUTDIR/<window>-<width>x<height>.png. Runs offscreen with doubles
// for the screen, the messages and the data; no message box blocks it.
#include "catalog.h"

#include "doubles.h"
#include "environment.h"
#include "platform/desktop_screen.h"
#include "ui/design.h"
#include "ui/registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStyleFactory>
#include <algorithm>
#include <cstdio>

// Takes the output folder from the first argument, defaulting to "screens". It sets up the same
// style, fonts, terminal environment and doubles as the window tests. Then, for each size, it
// shows every catalog entry and saves one PNG per entry. It returns 1 on the first folder or file
// it cannot write.
int main(int argc, char** argv) {
    // Offscreen is forced only when the caller set no platform, so a run can still choose another
    // one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screens");
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "screens: cannot make %s\n", qPrintable(out));
        return 1;
    }
    if (QStyle* s = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(s);
    ui::installFontSubstitutions();

    testing::TerminalEnvironment env;
    env.settings().set("firm/firm_web_address", "www.kestrel-coin.example");
    env.settings().set("firm/legal_firm_line", "Operated by Kestrel Coin Traders Private Limited, Kolkata");
    QDir(env.programFolder()).mkpath("doc");
    QFile::copy(QStringLiteral(KESTREL_SOURCE_DIR "/doc/english.jpg"), env.programFolder() + "/doc/english.jpg");
    testing::ScopedMessages messages;
    auto screen = std::make_shared<platform::FixedScreenInfo>();
    platform::installScreen(screen);

    // The catalog is copied and sorted by name, so the pictures come out in the same order
    // whatever order the registrations ran in.
    auto entries = screens::catalog();
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    int written = 0;
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        screen->set(size);
        for (const screens::Entry& e : entries) {
            ui::windows().closeAll();
            QWidget* w = e.make();
            // An entry whose body returns null is skipped and adds no picture to the count.
            if (!w) continue;
            w->show();
            // Pending events run once so the shown window is laid out before it is grabbed.
            QCoreApplication::processEvents();
            // The window where it stands on a dark screen of the size.
            QPixmap shot(size);
            shot.fill(QColor(24, 28, 36));
            {
                QPainter p(&shot);
                // The grab is painted at the window's own position, so a centred window appears
                // where it would sit on a screen of that size.
                p.drawPixmap(w->geometry().topLeft(), w->grab());
            }
            const QString file =
                QStringLiteral("%1/%2-%3x%4.png").arg(out, e.name).arg(size.width()).arg(size.height());
            if (!shot.save(file)) {
                std::fprintf(stderr, "screens: cannot write %s\n", qPrintable(file));
                return 1;
            }
            ++written;
        }
    }
    ui::windows().closeAll();
    std::printf("screens: %d pictures in %s\n", written, qPrintable(QDir(out).absolutePath()));
    return 0;
}
