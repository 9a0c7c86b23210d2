// SPDX-License-Identifier: MIT
// Form1 where the window manager draws a frame around it (openbox, and the
// frame that Qt's offscreen platform pretends): the stored outer size holds
// frame and client area together, at the stored place.
#include "tests/window/window_test.h"

#include <QScrollBar>
#include <QWindow>

class FrameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ShowForm1(); }

    void outerSizeIncludesTheFrame();
    void userResizeIsKept();
};

void FrameTest::outerSizeIncludesTheFrame() {
    QTRY_VERIFY(!Form1->windowHandle()->frameMargins().isNull());
    QTRY_COMPARE(Form1->frameGeometry(), QRect(462, 72, 517, 541));
    const QMargins frame = Form1->windowHandle()->frameMargins();
    QCOMPARE(Form1->size(), QSize(517, 541).shrunkBy(frame));
    QCOMPARE(Form1->Button1->pos(), QPoint(184, 79));
    QVERIFY(!Form1->horizontalScrollBar()->isVisible() && !Form1->verticalScrollBar()->isVisible());
}

void FrameTest::userResizeIsKept() {
    Form1->resize(420, 330);
    Form1->move(40, 50);
    QTRY_COMPARE(Form1->frameGeometry().topLeft(), QPoint(40, 50));
    QTest::qWait(50);
    QCOMPARE(Form1->size(), QSize(420, 330));
}

KVUR_WINDOW_TEST_MAIN(FrameTest)
#include "frame_test.moc"
