/*
 * Tests the legal and rules screens that lead to the login window. Legal's Next opens rules, and
 * rules' Next opens login only while the agreement box is ticked. The legal tabs share one picture
 * place, and the firm's web link opens through a recording desktop shell unless a kiosk setting
 * turns it off. The terms picture on the rules screen scrolls fully into its frame. init gives
 * each test a fresh terminal environment with the firm settings and the shell double.
 */
#include "../ui/support.h"
#include "doubles.h"
#include "environment.h"
#include "platform/desktop_shell.h"
#include "startup/legal.h"
#include "startup/rules.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

class StartupTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::TerminalEnvironment> env;
    std::shared_ptr<platform::RecordingDesktopShell> shell;

    // Copies the English terms picture from the source tree into the program's doc folder; tests
    // that skip this see no picture.
    void installTerms() {
        QDir(env->programFolder()).mkpath("doc");
        QVERIFY(QFile::copy(QStringLiteral(KESTREL_SOURCE_DIR "/doc/english.jpg"),
                            env->programFolder() + "/doc/english.jpg"));
    }

private slots:
    void initTestCase() { testing::prepareWindowTests(); }
    void init() {
        env = std::make_unique<testing::TerminalEnvironment>();
        env->settings().set("firm/firm_web_address", "www.kestrel.example");
        env->settings().set("firm/legal_firm_line", "Kestrel Coin Traders");
        shell = std::make_shared<platform::RecordingDesktopShell>();
        platform::installDesktopShell(shell);
    }
    // Windows close first so none of them is left using the shell or environment being removed.
    void cleanup() {
        testing::closeAllWindows();
        platform::installDesktopShell(nullptr);
        env.reset();
    }

    void legalThenRulesThenLoginOnlyWhenConfirmed() {
        installTerms();
        testing::ScopedMessages msgs;
        // A plain "login" window gives the rules screen something to open.
        testing::registerPlainWindow("login");
        auto& r = ui::windows();
        auto& legal = startup::legal();
        legal.showWindow();
        QCOMPARE(legal.control<QLabel>("Label1")->text(), QString("Legal Document "));
        QTest::mouseClick(legal.control<QPushButton>("cmdnexr"), Qt::LeftButton);
        // Next closes legal and shows rules.
        QVERIFY(!r.exists("legal"));
        QVERIFY(r.existing("rules") && r.existing("rules")->isVisible());

        auto& rules = startup::rules();
        QCOMPARE(rules.control<QLabel>("Label1")->text(), QString("Rules & Regularations"));
        QCOMPARE(rules.chkagree()->text(), QString("I am 18 Years old and I agree above Terms and Conditions"));
        QVERIFY(!rules.chkagree()->isChecked());
        // Refused: "Next" does nothing while the box is unticked.
        QVERIFY(!rules.cmdnext()->isEnabled());
        QTest::mouseClick(rules.cmdnext(), Qt::LeftButton);
        QVERIFY(r.exists("rules"));
        QVERIFY(!r.exists("login"));
        QTest::mouseClick(rules.chkagree(), Qt::LeftButton);
        QVERIFY(rules.cmdnext()->isEnabled());
        QTest::mouseClick(rules.chkagree(), Qt::LeftButton);
        QVERIFY(!rules.cmdnext()->isEnabled());
        // Calling the handler directly while unticked still opens nothing, so the handler checks
        // the box itself.
        rules.cmdnext_Click();
        QVERIFY(!r.exists("login"));
        // Accepted.
        QTest::mouseClick(rules.chkagree(), Qt::LeftButton);
        QTest::mouseClick(rules.cmdnext(), Qt::LeftButton);
        QVERIFY(!r.exists("rules"));
        QVERIFY(r.existing("login") && r.existing("login")->isVisible());
        // The whole path shows no message.
        QVERIFY(msgs->shown.isEmpty());
    }

    void withoutALoginWindowTheRulesScreenStillCloses() {
        // The screen is never shown and no login window is registered, yet Next still closes it.
        startup::rules().chkagree()->click();
        startup::rules().cmdnext()->click();
        QVERIFY(!ui::windows().exists("rules"));
        QVERIFY(!ui::windows().exists("login"));
    }

    void eachTabShowsItsPictureWhereTheFirstStands_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void eachTabShowsItsPictureWhereTheFirstStands() {
        QFETCH(QSize, screen);
        testing::ScopedScreen s(screen);
        auto& legal = startup::legal();
        legal.showWindow();
        QCOMPARE(legal.XTab1()->count(), 6);
        QCOMPARE(legal.XTab1()->tabText(5), QString("UDAYAM ADHAR"));
        // Other tabs' pictures are parked far off-screen, below x -1000.
        const QPoint place = legal.Image2(0)->pos();
        QVERIFY(legal.Image2(3)->x() < -1000);
        legal.XTab1()->setCurrentIndex(3);
        // Selecting a tab moves its picture to where the first stood, at the same size, and hides
        // the others.
        QCOMPARE(legal.Image2(3)->pos(), place);
        QVERIFY(legal.Image2(3)->isVisible());
        QCOMPARE(legal.Image2(3)->size(), legal.Image2(0)->size());
        legal.XTab1()->setCurrentIndex(0);
        QCOMPARE(legal.Image2(0)->pos(), place);
        QVERIFY(legal.Image2(0)->isVisible());
        QVERIFY(!legal.Image2(3)->isVisible());
    }

    void theWebLinkOpensTheFirmsAddressUnlessTurnedOff_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("allow");
        QTest::addColumn<QStringList>("opened");
        const QStringList address{"http://www.kestrel.example"};
        QTest::newRow("heading") << "Label2(6)" << "" << address;
        QTest::newRow("address") << "Label2(7)" << "yes" << address;
        QTest::newRow("firm line") << "Label2(0)" << "" << address;
        // Setting allow_web_link to "no" stops the link, so nothing opens.
        QTest::newRow("kiosk") << "Label2(7)" << "no" << QStringList();
    }
    void theWebLinkOpensTheFirmsAddressUnlessTurnedOff() {
        QFETCH(QString, label);
        QFETCH(QString, allow);
        QFETCH(QStringList, opened);
        if (!allow.isEmpty()) env->settings().set("kiosk/allow_web_link", allow);
        auto& legal = startup::legal();
        legal.showWindow();
        QCOMPARE(legal.control<QLabel>("Label2(7)")->text(), QString("www.kestrel.example"));
        QTest::mouseClick(legal.control<QLabel>(label), Qt::LeftButton);
        QCOMPARE(shell->opened, opened);
    }

    void theWholeTermsPictureCanBeScrolledIntoView_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void theWholeTermsPictureCanBeScrolledIntoView() {
        QFETCH(QSize, screen);
        installTerms();
        testing::ScopedScreen s(screen);
        auto& rules = startup::rules();
        rules.showWindow();
        QVERIFY(!rules.Image1()->pixmap().isNull());
        // The English picture is 1000 by 2249.
        QCOMPARE(rules.Image1()->pixmap().size(), QSize(1000, 2249));
        // At the start the picture shows its top although the bar stands a step down.
        QVERIFY(rules.VScroll1()->value() > 0);
        // The picture's top shows although the bar stands above 0.
        QCOMPARE(rules.Image1()->y(), 0);
        // At the bar's end the foot of the picture meets the foot of the frame.
        QScrollBar* bar = rules.VScroll1();
        bar->setValue(bar->maximum());
        // At the bar's maximum the picture's foot meets the frame's foot exactly.
        QCOMPARE(rules.Image1()->y() + rules.Image1()->height(), rules.Frame3()->height());
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        // One step back up leaves the foot below the frame's foot.
        QVERIFY(rules.Image1()->y() + rules.Image1()->height() > rules.Frame3()->height());
        bar->setValue(0);
        // Value 0 brings the top back to y 0.
        QCOMPARE(rules.Image1()->y(), 0);
    }

    void everyLanguageShowsTheEnglishTerms() {
        installTerms();
        auto& rules = startup::rules();
        QVERIFY(rules.control<QRadioButton>("opteng")->isChecked());
        for (const char* name : {"opthind", "optbeng", "opteng"}) {
            // Clearing before each click proves the click loads the picture again; every language
            // loads the same English one.
            rules.Image1()->clear();
            QTest::mouseClick(rules.control<QRadioButton>(name), Qt::LeftButton);
            QCOMPARE(rules.Image1()->pixmap().size(), QSize(1000, 2249));
        }
    }

    void aMissingTermsPictureLeavesTheAreaEmptyAndTheAgreementWorks() {
        testing::ScopedMessages msgs;
        testing::registerPlainWindow("login");
        auto& rules = startup::rules();
        // Without the file the picture stays empty, even after changing language.
        QVERIFY(rules.Image1()->pixmap().isNull());
        QTest::mouseClick(rules.control<QRadioButton>("opthind"), Qt::LeftButton);
        QVERIFY(rules.Image1()->pixmap().isNull());
        rules.chkagree()->click();
        rules.cmdnext()->click();
        // The agreement still opens login, and no message shows.
        QVERIFY(ui::windows().exists("login"));
        QVERIFY(msgs->shown.isEmpty());
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
