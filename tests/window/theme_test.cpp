// SPDX-License-Identifier: MIT
// The form's labels under light and dark colour schemes: the text is drawn
// in the scheme's window-text colour where that is readable on the form's
// fixed green, and in black or white where it is not; a light scheme draws
// exactly what it always drew.
#include "tests/window/window_test.h"
#include "window/forms/colors.h"

#include <QPainter>

#include <memory>

using kvur::forms::ContrastRatio;
using kvur::forms::FormColor;
using kvur::forms::LegibleTextColor;
using kvur::forms::TLabel;

namespace {

// Form1 as read under `palette`.
std::unique_ptr<TForm1> FormUnder(const QPalette& palette) {
    QApplication::setPalette(palette);
    auto form = std::make_unique<TForm1>();
    form->readDescription();
    return form;
}

QList<TLabel*> Labels(const TForm1& form) { return form.client()->findChildren<TLabel*>(); }

// How many pixels of the label, as the form draws it, have exactly `color`.
int PixelsOf(TForm1& form, TLabel* label, const QColor& color) {
    const QImage image = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(label->mapTo(&form, QPoint(0, 0)), label->size());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) count += image.pixelColor(x, y) == color;
    }
    return count;
}

}  // namespace

class ThemeTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QApplication::setPalette(QPalette()); }

    void rule_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("system");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("backgroundSystem");
        QTest::addColumn<QColor>("drawn");
        QTest::newRow("black window text on the green") << QColor(Qt::black) << true << kMoneyGreen << false << QColor(Qt::black);
        QTest::newRow("white window text on the green") << QColor(Qt::white) << true << kMoneyGreen << false << QColor(Qt::black);
        QTest::newRow("grey window text on the green") << QColor(0x60, 0x60, 0x60) << true << kMoneyGreen << false << QColor(Qt::black);
        QTest::newRow("navy window text on the green") << QColor(0, 0, 0x80) << true << kMoneyGreen << false << QColor(0, 0, 0x80);
        QTest::newRow("grey window text on a fixed black") << QColor(0x60, 0x60, 0x60) << true << QColor(Qt::black) << false << QColor(Qt::white);
        QTest::newRow("fixed white on the green stays") << QColor(Qt::white) << false << kMoneyGreen << false << QColor(Qt::white);
        QTest::newRow("system text on a system colour stays") << QColor(Qt::white) << true << QColor(Qt::white) << true << QColor(Qt::white);
    }
    void rule() {
        QFETCH(QColor, text);
        QFETCH(bool, system);
        QFETCH(QColor, background);
        QFETCH(bool, backgroundSystem);
        QFETCH(QColor, drawn);
        QCOMPARE(LegibleTextColor(FormColor{text, system}, FormColor{background, backgroundSystem}), drawn);
    }

    void contrastRatio() {
        QCOMPARE(ContrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(ContrastRatio(Qt::white, Qt::black), 21.0);
        QCOMPARE(qRound(ContrastRatio(Qt::white, kMoneyGreen) * 100), 147);
        QCOMPARE(qRound(ContrastRatio(Qt::black, kMoneyGreen) * 100), 1424);
    }

    // The default, light scheme: every label is drawn in the scheme's
    // window text, as it always was.
    void lightSchemeDrawsItsWindowText() {
        const QPalette light;
        const auto form = FormUnder(light);
        form->Label3->setCaption("D=5*5-4*1*6=1");
        form->Label4->setCaption("Два корня");
        const QList<TLabel*> labels = Labels(*form);
        QCOMPARE(labels.size(), 7);
        for (TLabel* label : labels) {
            QCOMPARE(label->textColor(), light.color(QPalette::WindowText));
            QVERIFY2(PixelsOf(*form, label, light.color(QPalette::WindowText)) > 0, qPrintable(label->objectName()));
        }
    }

    // A dark scheme with white window text: the labels are drawn in black,
    // readable on the green; the edit boxes keep the scheme's colours.
    void darkSchemeStaysReadable() {
        const QPalette dark = DarkPalette(Qt::white);
        const auto form = FormUnder(dark);
        form->Label3->setCaption("D=5*5-4*1*6=1");
        form->Label4->setCaption("Два корня");
        for (TLabel* label : Labels(*form)) {
            QCOMPARE(label->textColor(), QColor(Qt::black));
            QVERIFY(ContrastRatio(label->textColor(), kMoneyGreen) >= kvur::forms::MinimumContrast);
            QVERIFY2(PixelsOf(*form, label, Qt::black) > 0, qPrintable(label->objectName()));
            QCOMPARE(PixelsOf(*form, label, Qt::white), 0);
        }
        QCOMPARE(form->Edit1->palette().color(QPalette::Base), dark.color(QPalette::Base));
        QCOMPARE(form->Edit1->palette().color(QPalette::Text), dark.color(QPalette::Text));
    }

    // A dark scheme whose window text is readable on the green keeps it.
    void readableSchemeColourIsKept() {
        const QColor navy(0, 0, 0x80);
        const auto form = FormUnder(DarkPalette(navy));
        for (TLabel* label : Labels(*form)) QCOMPARE(label->textColor(), navy);
    }
};

KVUR_WINDOW_TEST_MAIN(ThemeTest)
#include "theme_test.moc"
