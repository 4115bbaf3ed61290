/*
 * Checks that a form built from a fixed design table is scaled to the screen once, when it loads.
 * Sample's load() counts its calls and scales itself from design() through Module1::ResizeForm, so
 * the tests can see both the result and how often scaling ran. Each data row gives, for one screen
 * size, the expected control rectangles, label font size and window rectangle, all following from
 * Module1's x and y ratios against 1024x768. The second test shows that a hidden window is reused
 * without rescaling while a closed one is rebuilt and scaled afresh.
 */
#include "support.h"
#include "ui/module1.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QtTest>

// The design Sample is built from: a 400x100 window and its controls in 1024x768 design pixels.
// "inner" belongs to the frame "fra", so its rectangle is relative to the frame, and the timer has
// no geometry.
ui::DesignTable sample() {
    ui::DesignTable t;
    t.window.name = QStringLiteral("sample");
    t.window.geometry = QRect(312, 334, 400, 100);
    t.controls = {
        {.name = "lbl", .kind = ui::Kind::Label, .geometry = {10, 20, 100, 30}, .caption = "A && B",
         .font = {QStringLiteral("Arial"), 12, true}},
        {.name = "cbo", .kind = ui::Kind::ComboBox, .geometry = {50, 60, 200, 21},
         .font = {QStringLiteral("Arial"), 9}},
        {.name = "pic", .kind = ui::Kind::Picture, .geometry = {300, 0, 100, 100}},
        {.name = "fra", .kind = ui::Kind::Frame, .geometry = {0, 50, 300, 50}},
        {.name = "inner", .kind = ui::Kind::Label, .geometry = {8, 4, 64, 16}, .parent = "fra"},
        {.name = "tmr", .kind = ui::Kind::Timer, .interval = 500},
    };
    return t;
}

class Sample : public ui::Form {
    Q_OBJECT
public:
    Sample() : Form(sample()) {}
    // Counts load() calls, so a test can tell whether scaling ran again.
    int loads = 0;

protected:
    void load() override {
        ++loads;
        // Scales from the design table rather than from the current widgets, which is why repeated
        // calls land on the same sizes.
        Module1::ResizeForm(*this, design());
    }
};

class ScalingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testing::prepareWindowTests(); }
    void cleanup() { testing::closeAllWindows(); }

    void scalesPlacesSizesAndFonts_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<QRect>("combo");
        QTest::addColumn<QRect>("inner");
        QTest::addColumn<double>("labelPoints");
        QTest::addColumn<QRect>("window");
        // At the design size nothing moves, and every font is one point smaller.
        QTest::newRow("1024x768") << QSize(1024, 768) << QRect(10, 20, 100, 30) << QRect(50, 60, 200, 21)
                                  << QRect(8, 4, 64, 16) << 11.0 << QRect(312, 334, 400, 100);
        // 1366/1024 = 1.333984 wide and 1 high: the label x of 10 becomes 13.34, kept as 13, while
        // y and height stay. The font ratio is the mean, 1.166992, and 12 points times it, less
        // one, gives 13.0039.
        QTest::newRow("1366x768") << QSize(1366, 768) << QRect(13, 20, 133, 30) << QRect(67, 60, 267, 21)
                                  << QRect(11, 4, 85, 16) << 13.0039 << QRect(416, 334, 534, 100);
        // Ratios 1.875 and 1.40625, font ratio 1.640625, so 12 x 1.640625 - 1 = 18.6875. The
        // window becomes 750x141 and its expected origin matches centring on the screen:
        // (1920-750)/2 = 585 and (1080-141)/2 = 469.5, kept as 469.
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QRect(19, 28, 188, 42) << QRect(94, 84, 375, 21)
                                   << QRect(15, 6, 120, 23) << 18.6875 << QRect(585, 469, 750, 141);
        // Both ratios are 0.78125, so everything shrinks: the inner height 16 x 0.78125 = 12.5 is
        // expected as 13, and the font is 12 x 0.78125 - 1 = 8.375.
        QTest::newRow("800x600") << QSize(800, 600) << QRect(8, 16, 78, 23) << QRect(39, 47, 156, 21)
                                 << QRect(6, 3, 50, 13) << 8.375 << QRect(243, 261, 313, 78);
    }
    void scalesPlacesSizesAndFonts() {
        QFETCH(QSize, screen);
        QFETCH(QRect, label);
        QFETCH(QRect, combo);
        QFETCH(QRect, inner);
        QFETCH(double, labelPoints);
        QFETCH(QRect, window);
        // The screen size under which the form is built for this row.
        testing::ScopedScreen s(screen);
        // Gets the window registered as "sample", building and loading it when it is not already
        // open.
        auto& w = ui::form<Sample>(QStringLiteral("sample"));
        QCOMPARE(w.control<QWidget>("lbl")->geometry(), label);
        // A drop-down list keeps its height.
        QCOMPARE(w.control<QWidget>("cbo")->geometry(), combo);
        QCOMPARE(w.control<QWidget>("inner")->geometry(), inner);
        QVERIFY(qAbs(w.control<QWidget>("lbl")->font().pointSizeF() - labelPoints) < 0.01);
        QVERIFY(w.control<QWidget>("lbl")->font().bold());
        QCOMPARE(w.geometry(), window);
        // The ratios are floats, so the expected quotients are narrowed to float before comparing.
        QCOMPARE(Module1::x_ratio, float(screen.width() / 1024.0));
        QCOMPARE(Module1::y_ratio, float(screen.height() / 768.0));
        QCOMPARE(Module1::font_ratio, (Module1::x_ratio + Module1::y_ratio) / 2);
        // The caption's doubled ampersand is shown as a single one.
        QCOMPARE(w.control<QLabel>("lbl")->text(), QString("A & B"));
    }

    void aWindowIsScaledOnceFromItsDesign() {
        testing::ScopedScreen s(QSize(1920, 1080));
        auto* first = &ui::form<Sample>(QStringLiteral("sample"));
        // The first lookup loads the window, which scales it once.
        QCOMPARE(first->loads, 1);
        // Hidden and shown again: the same window, not scaled again.
        first->hide();
        auto* again = &ui::form<Sample>(QStringLiteral("sample"));
        QCOMPARE(again, first);
        QCOMPARE(again->loads, 1);
        // Scaling it once more still starts from the design: fonts do not grow twice.
        Module1::ResizeForm(*first, first->design());
        QVERIFY(qAbs(first->control<QWidget>("lbl")->font().pointSizeF() - 18.6875) < 0.01);
        QCOMPARE(first->control<QWidget>("lbl")->geometry(), QRect(19, 28, 188, 42));
        // Closed and used again: a fresh window, scaled once from its design.
        QPointer<Sample> old(first);
        first->close();
        auto* fresh = &ui::form<Sample>(QStringLiteral("sample"));
        QVERIFY(fresh != old.data());
        QCOMPARE(fresh->loads, 1);
        QVERIFY(qAbs(fresh->control<QWidget>("lbl")->font().pointSizeF() - 18.6875) < 0.01);
    }
};

QTEST_MAIN(ScalingTest)
#include "test_scaling.moc"
