// SPDX-License-Identifier: MIT
// Form1 under Qt's scale factor (this program runs with QT_SCALE_FACTOR 1.5
// or 2): the window keeps its stored place and outer size in the screen's
// pixels, frame included, while its controls take the places, sizes and
// fonts that the form gives them on a screen of 144 or 192 pixels per inch
// (QT_FONT_DPI or Xft.dpi; measured so), and the scroll bars bring every
// control into view. The application's font, which the error box and the
// menus write in, grows as at that resolution.
#include "tests/window/window_test.h"

#include <QFontInfo>
#include <QScrollBar>
#include <QWindow>

namespace {

// Read before the program takes it from Qt.
const QByteArray kFactor = qgetenv("QT_SCALE_FACTOR");

struct Placed {
    const char* factor;
    const char* control;
    QRect bounds;
    int pixelSize;
};

// Labels one line of their font high and as wide as their caption; edit
// boxes that line and 8.
constexpr Placed kPlaced[] = {
    {"1.5", "Label1", {103, 13, 348, 56}, 46},  {"1.5", "Label2", {26, 78, 397, 43}, 36},
    {"1.5", "Label3", {297, 236, 15, 58}, 48},  {"1.5", "Label4", {65, 465, 14, 56}, 46},
    {"1.5", "Label6", {95, 128, 25, 58}, 48},   {"1.5", "Label7", {95, 204, 25, 56}, 46},
    {"1.5", "Label8", {95, 286, 21, 56}, 46},   {"1.5", "Edit1", {129, 128, 131, 64}, 46},
    {"1.5", "Edit2", {129, 205, 131, 64}, 46},  {"1.5", "Edit3", {129, 281, 131, 64}, 46},
    {"1.5", "Button1", {297, 128, 286, 66}, 38}, {"1.5", "Button2", {297, 349, 273, 92}, 48},
    {"2", "Label1", {133, 17, 430, 68}, 56},    {"2", "Label2", {33, 100, 495, 54}, 45},
    {"2", "Label3", {382, 303, 19, 74}, 61},    {"2", "Label4", {83, 598, 17, 68}, 56},
    {"2", "Label6", {123, 164, 32, 74}, 61},    {"2", "Label7", {123, 262, 31, 68}, 56},
    {"2", "Label8", {123, 368, 26, 68}, 56},    {"2", "Edit1", {166, 164, 168, 76}, 56},
    {"2", "Edit2", {166, 264, 168, 76}, 56},    {"2", "Edit3", {166, 361, 168, 76}, 56},
    {"2", "Button1", {382, 164, 368, 85}, 51},  {"2", "Button2", {382, 449, 351, 118}, 61},
};

// The application font's pixel size, Qt's default of 9 points, at 144 and 192
// pixels per inch.
int ApplicationFontPixels() { return kFactor == "2" ? 24 : 18; }

QWidget* Control(const char* name) { return Form1->client()->findChild<QWidget*>(QString::fromLatin1(name)); }

}  // namespace

class ScaleFactorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(kFactor == "1.5" || kFactor == "2", "run with QT_SCALE_FACTOR 1.5 or 2");
        ShowForm1();
    }

    // In the screen's pixels: what Qt's scale factor would multiply.
    void windowKeepsItsPlaceAndSize() {
        const qreal ratio = Form1->devicePixelRatio();
        QTRY_COMPARE(Form1->frameGeometry().topLeft() * ratio, QPoint(462, 72));
        QTRY_COMPARE(Form1->frameGeometry().size() * ratio, QSize(517, 541));
    }

    void controlsAsAtTheResolution_data() {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<int>("pixelSize");
        for (const Placed& placed : kPlaced) {
            if (kFactor == placed.factor) QTest::newRow(placed.control) << placed.bounds << placed.pixelSize;
        }
    }
    void controlsAsAtTheResolution() {
        QFETCH(QRect, bounds);
        QFETCH(int, pixelSize);
        const QWidget* control = Control(QTest::currentDataTag());
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), bounds);
        QCOMPARE(control->font().pixelSize(), pixelSize);
    }

    // The controls reach past the client area's right edge (and, at 2, its
    // bottom): scrolled to, each is shown whole.
    void scrollBarsReachEveryControl() {
        QVERIFY(Form1->horizontalScrollBar()->isVisible());
        if (kFactor == "2") QVERIFY(Form1->verticalScrollBar()->isVisible());
        for (const Placed& placed : kPlaced) {
            if (kFactor != placed.factor) continue;
            QWidget* control = Control(placed.control);
            Form1->ensureWidgetVisible(control, 0, 0);
            const QRect shown(control->mapTo(Form1->viewport(), QPoint(0, 0)), control->size());
            QVERIFY2(Form1->viewport()->rect().contains(shown), placed.control);
        }
        Form1->horizontalScrollBar()->setValue(0);
        Form1->verticalScrollBar()->setValue(0);
    }

    void applicationFontGrows() { QCOMPARE(QFontInfo(QApplication::font()).pixelSize(), ApplicationFontPixels()); }
};

KVUR_WINDOW_TEST_MAIN(ScaleFactorTest)
#include "scale_factor_test.moc"
