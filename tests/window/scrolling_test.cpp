// SPDX-License-Identifier: MIT
// Form1's scroll bars: none while the controls fit, one for each direction
// in which they do not, gone again when they fit once more; and the scroll
// that brings a control into view when it takes the focus.
#include "tests/window/window_test.h"

#include <QScrollBar>
#include <QSignalSpy>

class ScrollingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ShowForm1(); }
    void cleanup();

    void wideCaptionBringsHorizontalBar();
    void smallWindowBringsBothBars();
    void focusScrollsControlIntoView();
    void focusFromCodeScrollsControlIntoView();
    void clickScrollsControlIntoViewAndClicks();
};

namespace {

bool HorizontalBarShown() { return Form1->horizontalScrollBar()->isVisible(); }
bool VerticalBarShown() { return Form1->verticalScrollBar()->isVisible(); }

// The part of `control` that the viewport shows.
QRect ShownPart(const QWidget* control) {
    const QRect placed(control->mapTo(Form1->viewport(), QPoint(0, 0)), control->size());
    return placed.intersected(Form1->viewport()->rect());
}

bool WhollyShown(const QWidget* control) { return ShownPart(control).size() == control->size(); }

}  // namespace

void ScrollingTest::cleanup() {
    Form1->Label3->setCaption(QString());
    Form1->Label4->setCaption(QString());
    for (auto* edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) edit->clear();
    Form1->Edit1->setFocus(Qt::OtherFocusReason);
    Form1->resize(517, 541);
    QTRY_VERIFY(!HorizontalBarShown() && !VerticalBarShown());
}

void ScrollingTest::wideCaptionBringsHorizontalBar() {
    const QString report = QStringLiteral("D=123456789*123456789-4*1*1=1.52415787501905E16");
    Form1->Label3->setCaption(report);
    QCOMPARE(Form1->Label3->pos(), QPoint(184, 146));  // grows to the right
    QVERIFY(Form1->Label3->geometry().right() >= Form1->viewport()->width());
    QTRY_VERIFY(HorizontalBarShown());
    QVERIFY(!VerticalBarShown());
    QCOMPARE(Form1->horizontalScrollBar()->maximum(),
             Form1->Label3->geometry().right() + 1 - Form1->viewport()->width());

    // Scrolling moves every control together.
    Form1->horizontalScrollBar()->setValue(Form1->horizontalScrollBar()->maximum());
    QCOMPARE(Form1->client()->mapTo(Form1, QPoint(184, 146)).x(), 184 - Form1->horizontalScrollBar()->maximum());
    QCOMPARE(Form1->Label3->pos(), QPoint(184, 146));

    Form1->Label3->setCaption(QStringLiteral("D=5*5-4*1*6=1"));
    QTRY_VERIFY(!HorizontalBarShown());
    QCOMPARE(Form1->client()->size(), QSize(Form1->Label3->geometry().right() + 1, 321));
}

void ScrollingTest::smallWindowBringsBothBars() {
    Form1->resize(300, 200);
    QTRY_VERIFY(HorizontalBarShown() && VerticalBarShown());
    // The controls keep their places in the client area.
    QCOMPARE(Form1->Button1->pos(), QPoint(184, 79));
    Form1->resize(380, 541);
    QTRY_VERIFY(!HorizontalBarShown() && !VerticalBarShown());
}

void ScrollingTest::focusScrollsControlIntoView() {
    Form1->resize(200, 200);
    Form1->Edit3->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(HorizontalBarShown() && VerticalBarShown());
    QTest::keyClick(Form1->Edit3, Qt::Key_Tab);  // to Button1, at 184..361 × 79..120
    QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    QVERIFY2(WhollyShown(Form1->Button1), qPrintable(QString::number(ShownPart(Form1->Button1).width())));
}

void ScrollingTest::focusFromCodeScrollsControlIntoView() {
    Form1->resize(200, 200);
    QTRY_VERIFY(HorizontalBarShown() && VerticalBarShown());
    QVERIFY(!WhollyShown(Form1->Button2));  // at 184..353 × 216..273
    Form1->Button2->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY2(WhollyShown(Form1->Button2), qPrintable(QString::number(ShownPart(Form1->Button2).width())));
}

// The scroll waits for the release, so that the click ends where it began:
// Button2, at 184..353 × 216..273, shows its top 14 pixels, and scrolling
// it into view lifts it by 91.
void ScrollingTest::clickScrollsControlIntoViewAndClicks() {
    Form1->Edit1->setText(QStringLiteral("1"));
    Form1->Edit2->setText(QStringLiteral("5"));
    Form1->Edit3->setText(QStringLiteral("6"));
    Form1->resize(517, 230);
    QTRY_VERIFY(VerticalBarShown() && !HorizontalBarShown());
    const QRect shown = ShownPart(Form1->Button2);
    QCOMPARE(shown.height(), 14);
    QSignalSpy clicked(Form1->Button2, &QAbstractButton::clicked);
    // Through the window, as the window system delivers it: each event finds
    // its place in the controls anew.
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, Form1->viewport()->mapTo(Form1, shown.center()));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(QApplication::focusWidget(), Form1->Button2);
    QCOMPARE(Form1->Label4->caption(), QStringLiteral("Уравнение имеет два корня"));
    QTRY_VERIFY(WhollyShown(Form1->Button2));
}

KVUR_WINDOW_TEST_MAIN(ScrollingTest)
#include "scrolling_test.moc"
