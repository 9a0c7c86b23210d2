// SPDX-License-Identifier: MIT
// Form1 as it opens: every control's place, size, font and text, the
// window's place and caption, the colours on the screen, the stacking.
#include "tests/window/window_test.h"

#include <QFile>
#include <QFontInfo>
#include <QScrollBar>

using kvur::forms::TButton;
using kvur::forms::TEdit;
using kvur::forms::TLabel;

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ShowForm1(); }

    void controls_data();
    void controls();
    void windowAsOpened();
    void colours();
    void labelsLieBeneath();
    void icon();
    void desktopFileName();
};

// Automatic sizes may differ from the stored ones by this much: the widths
// come from the stand-in font's advances.
constexpr int automaticSizeTolerance = 2;

void LayoutTest::controls_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("automaticWidth");
    QTest::addColumn<bool>("automaticHeight");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("caption");
    const auto label = [](const char* name, QRect r, int px, const char* caption) {
        QTest::newRow(name) << "kvur::forms::TLabel" << r << true << true << px << QString::fromUtf8(caption);
    };
    const auto edit = [](const char* name, QRect r) {
        QTest::newRow(name) << "kvur::forms::TEdit" << r << false << true << 27 << QString();
    };
    const auto button = [](const char* name, QRect r, int px, const char* caption) {
        QTest::newRow(name) << "kvur::forms::TButton" << r << false << false << px << QString::fromUtf8(caption);
    };
    label("Label1", {64, 8, 207, 33}, 27, "a*x^2+b*x+c=0");
    label("Label2", {16, 48, 234, 25}, 21, "Введите коэффициенты");
    label("Label3", {184, 146, 9, 35}, 29, "");
    label("Label4", {40, 288, 8, 33}, 27, "");
    label("Label6", {59, 79, 15, 35}, 29, "a");
    label("Label7", {59, 126, 15, 33}, 27, "b");
    label("Label8", {59, 177, 12, 33}, 27, "c");
    edit("Edit1", {80, 79, 81, 41});
    edit("Edit2", {80, 127, 81, 41});
    edit("Edit3", {80, 174, 81, 41});
    button("Button1", {184, 79, 177, 41}, 24, "Дискриминант");
    button("Button2", {184, 216, 169, 57}, 29, "Корень");
}

void LayoutTest::controls() {
    QFETCH(QString, className);
    QFETCH(QRect, stored);
    QFETCH(bool, automaticWidth);
    QFETCH(bool, automaticHeight);
    QFETCH(int, pixelSize);
    QFETCH(QString, caption);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    // Bound by name: the field of that name refers to the control.
    auto* control = Form1->property(QTest::currentDataTag()).value<QWidget*>();
    QVERIFY(control != nullptr);
    QCOMPARE(control->objectName(), name);
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QCOMPARE(control->parentWidget(), Form1->client());

    const QRect actual = control->geometry();
    QCOMPARE(actual.topLeft(), stored.topLeft());
    const auto compareSize = [](int actualSize, int storedSize, bool automatic) {
        return automatic ? std::abs(actualSize - storedSize) <= automaticSizeTolerance : actualSize == storedSize;
    };
    QVERIFY2(compareSize(actual.width(), stored.width(), automaticWidth), qPrintable(QString::number(actual.width())));
    QVERIFY2(compareSize(actual.height(), stored.height(), automaticHeight), qPrintable(QString::number(actual.height())));

    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(QFontInfo(control->font()).family(), QStringLiteral("Tahoma"));
    QVERIFY(!control->font().bold() && !control->font().italic() && !control->font().underline());
    if (auto* label = qobject_cast<TLabel*>(control)) QCOMPARE(label->caption(), caption);
    if (auto* button = qobject_cast<TButton*>(control)) QCOMPARE(button->text(), caption);
    if (auto* edit = qobject_cast<TEdit*>(control)) QCOMPARE(edit->text(), QString());
}

void LayoutTest::windowAsOpened() {
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Программа определения кол-ва корней КВУР"));
    // Frame included: Xvfb has no window manager, so the client area has the
    // whole size there; the offscreen platform pretends a frame.
    QCOMPARE(Form1->frameGeometry(), QRect(462, 72, 517, 541));
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QVERIFY(!Form1->horizontalScrollBar()->isVisible());
    QVERIFY(!Form1->verticalScrollBar()->isVisible());
    QCOMPARE(Form1->client()->size(), QSize(361, 321));  // right of Button1, bottom of Label4
}

void LayoutTest::colours() {
    QImage shown;
    QTRY_VERIFY((shown = GrabWindow(*Form1)).pixelColor(450, 450) == kMoneyGreen);
    const QPoint farCorner(Form1->width() - 1, Form1->height() - 1);
    for (const QPoint& p : {QPoint(0, 0), QPoint(5, 300), QPoint(400, 100), farCorner}) {
        QCOMPARE(shown.pixelColor(p), kMoneyGreen);
    }
    // Behind every label: the top row of each lies above its glyphs.
    for (const TLabel* label : {Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4, Form1->Label6,
                                Form1->Label7, Form1->Label8}) {
        for (int x = label->x(); x <= label->geometry().right(); ++x) {
            QCOMPARE(shown.pixelColor(x, label->y()), kMoneyGreen);
        }
    }
    // Edit boxes on the desktop's window background; buttons in its face colour,
    // which a style may shade a little.
    for (const TEdit* edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) {
        QCOMPARE(shown.pixelColor(edit->geometry().center()), edit->palette().color(QPalette::Base));
    }
    for (const TButton* button : {Form1->Button1, Form1->Button2}) {
        const QColor face = button->palette().color(QPalette::Button);
        const QColor shownFace = shown.pixelColor(button->x() + 6, button->geometry().center().y());
        QVERIFY2(std::abs(shownFace.lightness() - face.lightness()) <= 24 && shownFace.hslSaturation() < 24,
                 qPrintable(shownFace.name() + " for " + face.name()));
    }
}

void LayoutTest::labelsLieBeneath() {
    const QObjectList stacking = Form1->client()->children();  // bottom first
    QStringList order;
    for (const QObject* child : stacking) order.append(child->objectName());
    QCOMPARE(order, QStringList({"Label1", "Label2", "Label3", "Label4", "Label6", "Label7", "Label8", "Edit1",
                                 "Edit2", "Edit3", "Button1", "Button2"}));
}

// MAINICON at 32 × 32 and the sizes rendered from the scalable icon, each
// a picture on a transparent ground with the tile's green inside; read
// without loading any of Qt's image plugins.
void LayoutTest::icon() {
    const QIcon icon = QApplication::windowIcon();
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(sizes, QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    for (const QSize& size : sizes) {
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), size);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 8), kMoneyGreen);
    }
    QCOMPARE(Form1->windowIcon().cacheKey(), icon.cacheKey());
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(!maps.readAll().contains("/imageformats/"));
}

// The application id, which a Wayland compositor matches with the menu
// entry, is the desktop file's name.
void LayoutTest::desktopFileName() {
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(KVUR_APP_ID));
}

KVUR_WINDOW_TEST_MAIN(LayoutTest)
#include "layout_test.moc"
