// SPDX-License-Identifier: MIT
// Fitting the stored layout to another resolution: the rounding rules, and
// Form1 on a 120 dpi screen (this program runs with QT_FONT_DPI=120), where
// Tahoma's "0" is 17 pixels high at the form font's −14 px instead of 13.
#include "tests/window/window_test.h"
#include "window/forms/scaling.h"

#include <QScreen>

using kvur::forms::Bounds;

class ScalingTest : public QObject {
    Q_OBJECT

private slots:
    void rounding();
    void formAt120Dpi_data();
    void formAt120Dpi();
    void windowKeepsItsSize();
};

void ScalingTest::rounding() {
    using namespace kvur::forms;
    QCOMPARE(MulDivRounded(5, 1, 2), 3);  // halves away from zero
    QCOMPARE(MulDivRounded(-5, 1, 2), -3);
    QCOMPARE(MulDivRounded(7, 1, 4), 2);
    QCOMPARE(MulDivRounded(-9, 1, 4), -2);
    QCOMPARE(FontHeightAtResolution(-11, 120, 96), -14);
    QCOMPARE(FontHeightAtResolution(-11, 144, 96), -17);  // −16.5
    QCOMPARE(FontHeightAtResolution(-11, 96, 96), -11);
    QCOMPARE(ScaleBounds({64, 8, 207, 33}, 17, 13), (Bounds{84, 10, 270, 44}));
    QCOMPARE(ScaleBounds({80, 174, 81, 41}, 13, 13), (Bounds{80, 174, 81, 41}));
    QCOMPARE(ScaleFontHeight(-27, 120, 17, 13), -35);  // 16 pt → 21 pt
    QCOMPARE(ScaleFontHeight(-21, 120, 17, 13), -28);  // 13 pt → 17 pt
    QCOMPARE(ScaleFontHeight(-24, 120, 17, 13), -30);
    QCOMPARE(ScaleFontHeight(-27, 96, 13, 13), -27);
}

void ScalingTest::formAt120Dpi_data() {
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("width");  // 0: follows the text
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pixelSize");
    // Positions and fixed sizes by T/13 = 17/13; labels one line of the new
    // font high, edit boxes that line and 8; Tahoma's line at 35 px is 42.
    QTest::newRow("Label1") << QPoint(84, 10) << 0 << 42 << 35;
    QTest::newRow("Label2") << QPoint(21, 63) << 0 << 34 << 28;
    QTest::newRow("Label3") << QPoint(241, 191) << 0 << 45 << 37;
    QTest::newRow("Label4") << QPoint(52, 377) << 0 << 42 << 35;
    QTest::newRow("Label6") << QPoint(77, 103) << 0 << 45 << 37;
    QTest::newRow("Label7") << QPoint(77, 165) << 0 << 42 << 35;
    QTest::newRow("Label8") << QPoint(77, 231) << 0 << 42 << 35;
    QTest::newRow("Edit1") << QPoint(105, 103) << 106 << 50 << 35;
    QTest::newRow("Edit2") << QPoint(105, 166) << 106 << 50 << 35;
    QTest::newRow("Edit3") << QPoint(105, 228) << 106 << 50 << 35;
    QTest::newRow("Button1") << QPoint(241, 103) << 231 << 54 << 30;
    QTest::newRow("Button2") << QPoint(241, 282) << 221 << 75 << 37;
}

void ScalingTest::formAt120Dpi() {
    QFETCH(QPoint, position);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pixelSize);
    QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()), 120);
    ShowForm1();
    const QWidget* control = Form1->client()->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control != nullptr);
    QCOMPARE(control->pos(), position);
    if (width != 0) QCOMPARE(control->width(), width);
    QCOMPARE(control->height(), height);
    QCOMPARE(control->font().pixelSize(), pixelSize);
}

void ScalingTest::windowKeepsItsSize() {
    ShowForm1();
    QCOMPARE(Form1->frameGeometry(), QRect(462, 72, 517, 541));
    QCOMPARE(Form1->devicePixelRatio(), 1.0);  // Qt's own scaling stays off
}

KVUR_WINDOW_TEST_MAIN(ScalingTest)
#include "scaling_test.moc"
