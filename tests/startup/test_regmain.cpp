/*
 * Tests the window-settings window (regmain) over the fixture's kiosk doubles. It opens with every
 * box ticked whatever the policy store holds. UPDATE writes eleven policy values in a fixed order,
 * and a refused write stops the rest. REFRESH asks the shell double and EXIT closes without
 * writing. Writes are compared as whole ordered lists, so both order and count matter.
 */
#include "test_login_fakes.h"

#include "platform/kiosk_policy_store.h"
#include "startup/regmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using platform::Policy;
using Writes = QList<QPair<Policy, std::int32_t>>;

class RegMainTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::LoginFixture> fx;

private slots:
    void initTestCase() { testing::prepareWindowTests(); }
    // A fresh fixture per test gives each an empty write list, message record and refresh count.
    void init() { fx = std::make_unique<testing::LoginFixture>(); }
    void cleanup() { fx.reset(); }

    void opensWithEveryBoxTickedWhateverTheStoreHolds() {
        // The store now holds NoFind 0 as well as the fixture's NoRun 1, yet every box still opens
        // ticked.
        fx->kiosk.policies->values.insert(Policy::NoFind, 0);
        auto& w = startup::regmain();
        w.showWindow();
        QCOMPARE(w.control<QLabel>("Label1")->text(), QString("WINDOW SETTING"));
        QVERIFY(w.ALL()->isChecked());
        QStringList captions;
        // regmainBoxNames lists the boxes in caption order, from Regedit to No Copy To Usb.
        for (const QString& n : startup::regmainBoxNames()) {
            QVERIFY(w.box(n)->isChecked());
            captions << w.box(n)->text();
        }
        QCOMPARE(captions, QStringList({"Regedit", "GroupEdit", "No Drive", "NoView Drive", "System Restore",
                                        "Search", "Usb Autorun", "Run", "Taskmanager", "No Copy To Usb"}));
        QCOMPARE(w.control<QPushButton>("update")->text(), QString("UPDATE"));
        QCOMPARE(w.control<QPushButton>("cmdrefresh")->text(), QString("REFRESH"));
        QCOMPARE(w.control<QPushButton>("exit")->text(), QString("EXIT"));
        // Kept at its design size, centred on the screen.
        QCOMPARE(w.geometry(), QRect((1024 - 420) / 2, (768 - 330) / 2, 420, 330));
        // Opening the window writes nothing.
        QVERIFY(fx->kiosk.policies->writes.isEmpty());
    }

    void updateWritesEveryBox_data() {
        QTest::addColumn<bool>("all");          // ALL clicked off first
        QTest::addColumn<QStringList>("toggle"); // boxes clicked afterwards
        QTest::addColumn<Writes>("writes");
        // With every box ticked the write list has eleven pairs, and its order is the order UPDATE
        // writes in.
        QTest::newRow("all ticked") << false << QStringList{}
                                    << Writes{{Policy::NoRun, 1},        {Policy::DisableTaskMgr, 1},
                                              {Policy::DisableRegistryTools, 1}, {Policy::Restrict_Run, 1},
                                              {Policy::DisableConfig, 1}, {Policy::DisableSR, 1},
                                              {Policy::NoDrives, 4},      {Policy::NoViewOnDrive, 4},
                                              {Policy::NoDriveTypeAutoRun, 28}, {Policy::NoFind, 1},
                                              {Policy::WriteProtect, 1}};
        // Unticking "up" changes only NoDriveTypeAutoRun, from 28 to 91.
        QTest::newRow("usb autorun unticked") << false << QStringList{"up"}
                                              << Writes{{Policy::NoRun, 1},        {Policy::DisableTaskMgr, 1},
                                                        {Policy::DisableRegistryTools, 1}, {Policy::Restrict_Run, 1},
                                                        {Policy::DisableConfig, 1}, {Policy::DisableSR, 1},
                                                        {Policy::NoDrives, 4},      {Policy::NoViewOnDrive, 4},
                                                        {Policy::NoDriveTypeAutoRun, 91}, {Policy::NoFind, 1},
                                                        {Policy::WriteProtect, 1}};
        // After ALL is unticked, ticking "sc" alone leaves NoFind 1 and NoDriveTypeAutoRun 91,
        // with every other value 0.
        QTest::newRow("search alone") << true << QStringList{"sc"}
                                      << Writes{{Policy::NoRun, 0},        {Policy::DisableTaskMgr, 0},
                                                {Policy::DisableRegistryTools, 0}, {Policy::Restrict_Run, 0},
                                                {Policy::DisableConfig, 0}, {Policy::DisableSR, 0},
                                                {Policy::NoDrives, 0},      {Policy::NoViewOnDrive, 0},
                                                {Policy::NoDriveTypeAutoRun, 91}, {Policy::NoFind, 1},
                                                {Policy::WriteProtect, 0}};
        // Unticking "nr" zeroes only NoRun, while "sr" zeroes both DisableConfig and DisableSR.
        QTest::newRow("run and system restore off") << false << QStringList{"nr", "sr"}
                                                    << Writes{{Policy::NoRun, 0},        {Policy::DisableTaskMgr, 1},
                                                              {Policy::DisableRegistryTools, 1}, {Policy::Restrict_Run, 1},
                                                              {Policy::DisableConfig, 0}, {Policy::DisableSR, 0},
                                                              {Policy::NoDrives, 4},      {Policy::NoViewOnDrive, 4},
                                                              {Policy::NoDriveTypeAutoRun, 28}, {Policy::NoFind, 1},
                                                              {Policy::WriteProtect, 1}};
    }
    void updateWritesEveryBox() {
        QFETCH(bool, all);
        QFETCH(QStringList, toggle);
        QFETCH(Writes, writes);
        auto& w = startup::regmain();
        w.showWindow();
        // Clicking ALL unticks every box.
        if (all) w.ALL()->click();
        for (const QString& n : toggle) w.box(n)->click();
        // A single box never changes ALL.
        QCOMPARE(w.ALL()->isChecked(), !all);
        QTest::mouseClick(w.control<QPushButton>("update"), Qt::LeftButton);
        // One click of UPDATE writes the full ordered list, then shows a single information
        // message.
        QCOMPARE(fx->kiosk.policies->writes, writes);
        QCOMPARE(fx->msgs->texts(), QStringList{"Window Setting Updated"});
        QCOMPARE(fx->msgs->shown[0].title, QString("Kestrel Information"));
        QCOMPARE(fx->msgs->shown[0].icon, platform::MsgIcon::Information);
        // The store never gains NoSMConfigurePrograms.
        QVERIFY(!fx->kiosk.policies->values.contains(Policy::NoSMConfigurePrograms));
    }

    void aRefusedWriteStopsTheRestAndTheWindowStays() {
        // The double refuses this policy, the fourth in write order.
        fx->kiosk.policies->refuse = {Policy::Restrict_Run};
        auto& w = startup::regmain();
        w.showWindow();
        w.update_Click();
        // Only the three writes before the refused one are recorded; nothing after it is
        // attempted.
        QCOMPARE(fx->kiosk.policies->writes,
                 (Writes{{Policy::NoRun, 1}, {Policy::DisableTaskMgr, 1}, {Policy::DisableRegistryTools, 1}}));
        // The failure shows one plain message with the "Kestrel" title, not the success text, and
        // the window stays open.
        QCOMPARE(fx->msgs->shown.size(), 1);
        QCOMPARE(fx->msgs->shown[0].icon, platform::MsgIcon::None);
        QCOMPARE(fx->msgs->shown[0].title, QString("Kestrel"));
        QVERIFY(fx->msgs->shown[0].text != "Window Setting Updated");
        QVERIFY(ui::windows().exists("regmain"));
    }

    void refreshAsksTheShellAndEndsNothing() {
        auto& w = startup::regmain();
        w.showWindow();
        QTest::mouseClick(w.control<QPushButton>("cmdrefresh"), Qt::LeftButton);
        // One shell refresh per click, followed by "Window Refreshed".
        QCOMPARE(fx->kiosk.shellRefresh->refreshes, 1);
        QCOMPARE(fx->msgs->texts(), QStringList{"Window Refreshed"});
        QCOMPARE(fx->msgs->shown[0].title, QString("Kestrel Information"));
        // A failing refresh shows one plain message instead of the success text and leaves the
        // window open.
        fx->kiosk.shellRefresh->fail = true;
        fx->msgs->clear();
        w.cmdrefresh_Click();
        QCOMPARE(fx->msgs->shown.size(), 1);
        QCOMPARE(fx->msgs->shown[0].icon, platform::MsgIcon::None);
        QVERIFY(fx->msgs->shown[0].text != "Window Refreshed");
        QVERIFY(ui::windows().exists("regmain"));
    }

    void exitClosesWithoutWriting() {
        auto& w = startup::regmain();
        w.showWindow();
        QTest::mouseClick(w.control<QPushButton>("exit"), Qt::LeftButton);
        QVERIFY(!ui::windows().exists("regmain"));
        // EXIT writes no policy and shows no message.
        QVERIFY(fx->kiosk.policies->writes.isEmpty());
        QVERIFY(fx->msgs->shown.isEmpty());
    }
};

QTEST_MAIN(RegMainTest)
#include "test_regmain.moc"
