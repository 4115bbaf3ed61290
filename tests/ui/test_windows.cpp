// The window registry and the message service.
#include "support.h"
#include "ui/message_box.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

// Tests the named-window registry from ui::windows(), the ui::StillOpen guard and the Qt message
// service; cleanup closes every window after each test, so none carries over to the next.
class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testing::prepareWindowTests(); }
    void cleanup() { testing::closeAllWindows(); }

    void namedWindowsLiveFromFirstUseUntilClosed() {
        auto& r = ui::windows();
        // Registering only makes the name known: nothing exists until the first window() call
        // builds it.
        testing::registerPlainWindow("one");
        QVERIFY(!r.exists("one"));
        QVERIFY(!r.exists("nobody"));
        // An unregistered name gives null from window() and false from show(), and nothing is
        // created for it.
        QCOMPARE(r.window("nobody"), nullptr);
        QVERIFY(!r.show("nobody"));

        ui::Form* w = r.window("one");
        QVERIFY(w);
        // A second window() returns the same object instead of building another.
        QCOMPARE(r.window("one"), w);
        QVERIFY(r.show("one"));
        QVERIFY(w->isVisible());
        r.hide("one");
        // Hiding keeps the window registered, so existing() still returns it.
        QCOMPARE(r.existing("one"), w);

        QPointer<ui::Form> old(w);
        w->close();
        // Gone for the program at once, destroyed once the loop runs.
        QVERIFY(!r.exists("one"));
        QVERIFY(old);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
        // With the old object gone, the same name builds a new window, and the new one is not
        // marked as closing.
        ui::Form* fresh = r.window("one");
        QVERIFY(fresh);
        QVERIFY(!fresh->closing());
    }

    void aHandlerSeesItsWindowClosedAfterAYield() {
        testing::registerPlainWindow("busy");
        ui::Form* w = ui::windows().window("busy");
        // open tracks w and turns false once w closes.
        ui::StillOpen open(w);
        QVERIFY(bool(open));
        // The close is queued, so it only happens when ui::yield() lets the event loop run, as it
        // would under a handler that waits.
        QTimer::singleShot(0, w, [w] { w->close(); });
        ui::yield();
        QVERIFY(!open);
    }

    void closingASetClosesOnlyItsOpenMembers() {
        auto& r = ui::windows();
        // Only main, frmdigitm2 and viewbill are opened; status stays registered but unopened.
        for (const char* n : {"main", "frmdigitm2", "status", "viewbill"}) testing::registerPlainWindow(n);
        r.window("main");
        r.window("frmdigitm2");
        r.window("viewbill");
        // A name can join the sale set before it is registered; latecomer is then registered and
        // opened, and closing the set still reaches it.
        r.joinSet(ui::saleSet(), "latecomer");
        testing::registerPlainWindow("latecomer");
        r.window("latecomer");
        r.closeSet(ui::saleSet());
        QVERIFY(!r.exists("main"));
        QVERIFY(!r.exists("frmdigitm2"));
        QVERIFY(!r.exists("latecomer"));
        QVERIFY(!r.exists("status"));
        // viewbill stays open, so closing the sale set leaves it alone.
        QVERIFY(r.exists("viewbill"));
    }

    void messageBoxesShowPlainTextUnderTheProgramsTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownTitle");
        QTest::newRow("given") << "Kestrel Alert" << "Kestrel Alert";
        // An empty title is replaced by the program's own title.
        QTest::newRow("none") << "" << "Kestrel";
    }
    void messageBoxesShowPlainTextUnderTheProgramsTitle() {
        QFETCH(QString, title);
        QFETCH(QString, shownTitle);
        ui::QtMessageService service;
        QString seenTitle, seenText;
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The box's own modal loop runs this zero-delay timer, so the lambda inspects the live box
        // and clicks No, which ends show().
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenTitle = box->windowTitle();
            seenText = box->text();
            format = box->textFormat();
            icon = box->icon();
            box->button(QMessageBox::No)->click();
        });
        const auto answer = service.show(title, "<b>ok</b> from the server", platform::MsgIcon::Question,
                                         platform::MsgButtons::YesNo);
        QCOMPARE(answer, platform::MsgAnswer::No);
        QCOMPARE(seenTitle, shownTitle);
        QCOMPARE(seenText, QString("<b>ok</b> from the server"));
        // Markup in the text is shown literally, not rendered.
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(icon, QMessageBox::Question);
    }

    void theInputBoxGivesTheTextOrNothing() {
        ui::QtMessageService service;
        // As above, the timer fires inside the dialog's loop; Return accepts the typed text.
        QTimer::singleShot(0, [] {
            auto* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            auto* label = dialog->findChild<QLabel*>();
            QCOMPARE(label->textFormat(), Qt::PlainText);
            auto* edit = dialog->findChild<QLineEdit*>();
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            edit->setText("secret 1");
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // The last argument true asks for password echo; the accepted text comes back unchanged.
        QCOMPARE(service.input("", "<i>Password</i>", "", true), std::optional<QString>("secret 1"));
        QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
        // Escape cancels, which gives no value even though a non-empty third argument was passed.
        QCOMPARE(service.input("", "Password", "x", false), std::nullopt);
    }
};

QTEST_MAIN(WindowsTest)
#include "test_windows.moc"
