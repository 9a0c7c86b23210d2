// SPDX-License-Identifier: MIT
// No letter of any caption is cut off: each label shows its whole text, the
// verdicts and reports included, and each button's caption lies inside the
// button. Built twice: with Tahoma, and (KVUR_BROKEN_TAHOMA) with a Tahoma
// file that holds no font, where fontconfig's nearest font stands in and
// the layout must still hold every caption.
#include "tests/window/window_test.h"
#include "window/forms/fonts.h"

#include <QFile>
#include <QFontInfo>
#include <QPainter>
#include <QTemporaryDir>

using kvur::forms::TButton;
using kvur::forms::TLabel;

namespace {

// The columns of `image` between `from` and `to` that hold a dark pixel in
// rows `top` to `bottom`: {first, last}, or {-1, -1}.
std::pair<int, int> DarkColumns(const QImage& image, int from, int to, int top, int bottom) {
    std::pair<int, int> columns{-1, -1};
    for (int x = from; x <= to; ++x) {
        for (int y = top; y <= bottom; ++y) {
            if (qGray(image.pixel(x, y)) >= 128) continue;
            if (columns.first < 0) columns.first = x;
            columns.second = x;
            break;
        }
    }
    return columns;
}

// How wide the ink of `text` is, drawn alone in `font` as a button draws it.
int InkWidth(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 4 * metrics.height(), 2 * metrics.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(2 * metrics.height(), metrics.height() + metrics.ascent() / 2), text);
    painter.end();
    const auto [first, last] = DarkColumns(image, 0, image.width() - 1, 0, image.height() - 1);
    return last - first + 1;
}

}  // namespace

class CaptionsTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void initTestCase();
    void fontAsIntended();
    void labels_data();
    void labels();
    void buttons_data();
    void buttons();
};

void CaptionsTest::initTestCase() {
#ifdef KVUR_BROKEN_TAHOMA
    QFile broken(folder.filePath("tahoma.ttf"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    QCOMPARE(broken.write("no font\n"), 8);
    QVERIFY(broken.flush());
    kvur::forms::UseTahomaFile(broken.fileName());
#endif
    ShowForm1();
}

void CaptionsTest::fontAsIntended() {
    const QString family = QFontInfo(Form1->Button1->font()).family();
#ifdef KVUR_BROKEN_TAHOMA
    if (family == u"Tahoma") QSKIP("fontconfig lists a Tahoma of its own: nothing stands in for it");
    QCOMPARE(Form1->Label1->font().pixelSize(), 27);  // the stand-in's "0" is as high as Tahoma's
#else
    QCOMPARE(family, QStringLiteral("Tahoma"));
    QCOMPARE(Form1->Button1->font().pixelSize(), 24);  // as the description has it: it fits
#endif
}

void CaptionsTest::labels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("coefficients");  // empty: as the window opens
    QTest::addColumn<QString>("caption");
    QTest::newRow("Label1") << "Label1" << QStringList() << "a*x^2+b*x+c=0";
    QTest::newRow("Label2") << "Label2" << QStringList() << "Введите коэффициенты";
    QTest::newRow("Label6") << "Label6" << QStringList() << "a";
    QTest::newRow("Label7") << "Label7" << QStringList() << "b";
    QTest::newRow("Label8") << "Label8" << QStringList() << "c";
    QTest::newRow("two roots") << "Label4" << QStringList({"1", "5", "6"}) << "Уравнение имеет два корня";
    QTest::newRow("one root") << "Label4" << QStringList({"1", "2", "1"}) << "Уравнение имеет один корень";
    QTest::newRow("no roots") << "Label4" << QStringList({"1", "1", "1"}) << "Уравнение не имеет  корней";
    QTest::newRow("report") << "Label3" << QStringList({"1", "5", "6"}) << "D=5*5-4*1*6=1";
    QTest::newRow("report with a fraction") << "Label3" << QStringList({"3", "-7", "0.25"}) << "D=-7*-7-4*3*0.25=46";
}

// Nothing of the caption, drawn with room to spare, lies right of the
// label's width; within it, the window shows just that.
void CaptionsTest::labels() {
    QFETCH(QString, name);
    QFETCH(QStringList, coefficients);
    QFETCH(QString, caption);
    auto* label = Form1->client()->findChild<TLabel*>(name);
    QVERIFY(label != nullptr);
    if (!coefficients.isEmpty()) {
        Form1->Edit1->setText(coefficients[0]);
        Form1->Edit2->setText(coefficients[1]);
        Form1->Edit3->setText(coefficients[2]);
        (name == u"Label3" ? Form1->Button1 : Form1->Button2)->click();
    }
    QCOMPARE(label->caption(), caption);
    QVERIFY(QFontMetrics(label->font()).leftBearing(caption[0]) >= 0);  // nothing reaches left of the label

    const int room = 2 * label->font().pixelSize();
    const QImage drawn = DrawnLabel(label->font(), label->caption(), room);
    QCOMPARE(drawn.width(), label->width() + room);
    const QString ink = InkFrom(drawn, label->width());
    QVERIFY2(ink.isEmpty(), qPrintable(ink));
    QImage shown;
    QTRY_COMPARE((shown = GrabWindow(*Form1).copy(label->geometry())),
                 drawn.copy(0, 0, label->width(), label->height()));
}

void CaptionsTest::buttons_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("Button1") << "Button1";
    QTest::newRow("Button2") << "Button2";
}

// The caption's ink on the screen is as wide as the caption drawn alone (a
// pixel less where its first stem falls between two pixels), and it keeps
// clear of the button's edges.
void CaptionsTest::buttons() {
    QFETCH(QString, name);
    auto* button = Form1->client()->findChild<TButton*>(name);
    QVERIFY(button != nullptr);
    QImage shown;
    QTRY_VERIFY((shown = GrabWindow(*Form1).copy(button->geometry())).pixelColor(3, 3) != kMoneyGreen);
    const int inside = 3;  // the frame and its shading
    const int right = shown.width() - 1 - inside;
    const auto [first, last] = DarkColumns(shown, inside, right, inside, shown.height() - 1 - inside);
    QVERIFY2(first > inside && last < right, qPrintable(QStringLiteral("ink from %1 to %2").arg(first).arg(last)));
    const int alone = InkWidth(button->font(), button->text());
    QVERIFY2(last - first + 1 >= alone - 1, qPrintable(QStringLiteral("%1 of %2").arg(last - first + 1).arg(alone)));
}

KVUR_WINDOW_TEST_MAIN(CaptionsTest)
#include "captions_test.moc"
