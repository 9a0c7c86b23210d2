// SPDX-License-Identifier: MIT
// Copying what the window shows: the report and the verdict from their
// context menus, whole, without moving the focus; both at once with Ctrl+C
// on either button; the labels stay out of the tab order.
#include "tests/window/modal_box.h"
#include "tests/window/window_test.h"
#include "window/copy_results.h"

#include <QClipboard>
#include <QWindow>

using kvur::forms::TLabel;

namespace {

// A right-click on `label`, delivered to its window as the window system
// delivers it, which opens the context menu.
void RightClick(QWidget* label) {
    QWidget* window = label->window();
    const QPoint at = label->mapTo(window, QPoint(qMin(label->width() / 2, 20), label->height() / 2));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
}

struct MenuSeen {
    bool shown = false;
    QStringList items;
    bool enabled = false;
};

// Right-clicks `label` and picks the menu's first item with the mouse.
MenuSeen CopyWithMenu(TLabel* label) {
    MenuSeen seen;
    const auto shown = OnPopupMenu([&](QMenu& menu) {
        for (const QAction* action : menu.actions()) seen.items << action->text();
        QAction* first = menu.actions().value(0);
        seen.enabled = first != nullptr && first->isEnabled();
        if (seen.enabled) {
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(first).center());
        }
        if (menu.isVisible()) menu.close();
    });
    RightClick(label);
    seen.shown = *shown;
    return seen;
}

}  // namespace

class CopyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        ShowForm1();
        kvur::OfferResultsForCopying(*Form1);
    }

    void copiesTheWholeCaption_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::newRow("report") << "Label3" << "D=5*5-4*1*6=1";
        QTest::newRow("verdict") << "Label4" << "Два корня";
        // Drawn shortened in its middle; copied whole.
        QTest::newRow("report of 300000 characters")
            << "Label3" << "D=" + QString(150000, u'7') + "*" + QString(149990, u'7') + "-4*1*1=1";
    }
    void copiesTheWholeCaption() {
        QFETCH(QString, label);
        QFETCH(QString, caption);
        TForm1& form = *Form1;
        auto* target = form.findChild<TLabel*>(label);
        target->setCaption(caption);
        form.Edit2->setFocus(Qt::TabFocusReason);
        QGuiApplication::clipboard()->setText("before");
        const MenuSeen seen = CopyWithMenu(target);
        QVERIFY(seen.shown);
        QCOMPARE(seen.items, QStringList{"Копировать"});
        QVERIFY(seen.enabled);
        QCOMPARE(QGuiApplication::clipboard()->text(), caption);
        // The window is active again once the menu's window has gone, which
        // the platform tells it later, under load after this line.
        QTRY_COMPARE(QApplication::focusWidget(), form.Edit2);
        QCOMPARE(form.focusWidget(), form.Edit2);
    }

    void emptyCaptionGivesNothingToCopy() {
        Form1->Label4->setCaption(QString());
        QGuiApplication::clipboard()->setText("before");
        const MenuSeen seen = CopyWithMenu(Form1->Label4);
        QVERIFY(seen.shown);
        QVERIFY(!seen.enabled);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
    }

    void fixedCaptionsHaveNoMenu() {
        const MenuSeen seen = CopyWithMenu(Form1->Label1);
        QVERIFY(!seen.shown);
    }

    // With the focus on a button, the desktop's Copy keys put the results
    // shown on the clipboard, one a line, whole where they are drawn
    // shortened; a label with no caption gives no line, and with nothing
    // shown the clipboard keeps what it had.
    void copyKeysOnAButtonCopyTheResults_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("copied");
        const QString both = "D=5*5-4*1*6=1\nУравнение имеет два корня";
        QTest::newRow("both, Button1") << "Button1" << "D=5*5-4*1*6=1" << "Уравнение имеет два корня" << both;
        QTest::newRow("both, Button2") << "Button2" << "D=5*5-4*1*6=1" << "Уравнение имеет два корня" << both;
        QTest::newRow("the report only") << "Button2" << "D=2*2-4*1*1=0" << "" << "D=2*2-4*1*1=0";
        QTest::newRow("the verdict only") << "Button1" << "" << "Уравнение имеет один корень"
                                          << "Уравнение имеет один корень";
        QTest::newRow("nothing shown") << "Button1" << "" << "" << "before";
        const QString longReport = "D=" + QString(150000, u'7') + "*" + QString(149990, u'7') + "-4*1*1=1";
        QTest::newRow("a report drawn shortened")
            << "Button2" << longReport << "Уравнение имеет два корня" << longReport + "\nУравнение имеет два корня";
    }
    void copyKeysOnAButtonCopyTheResults() {
        QFETCH(QString, button);
        QFETCH(QString, report);
        QFETCH(QString, verdict);
        QFETCH(QString, copied);
        TForm1& form = *Form1;
        form.Label3->setCaption(report);
        form.Label4->setCaption(verdict);
        auto* focused = form.findChild<QWidget*>(button);
        focused->setFocus(Qt::TabFocusReason);
        QGuiApplication::clipboard()->setText("before");
        QTest::keyClick(form.windowHandle(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        QCOMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(form.Label3->caption(), report);
        QCOMPARE(form.Label4->caption(), verdict);
    }

    // In a box the keys copy the box's selection, as before.
    void copyKeysInABoxCopyItsSelection() {
        TForm1& form = *Form1;
        form.Label3->setCaption("D=5*5-4*1*6=1");
        form.Edit2->setText("12,5");
        form.Edit2->setFocus(Qt::TabFocusReason);
        form.Edit2->setSelection(0, 2);
        QTest::keyClick(form.windowHandle(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("12"));
    }

    // Tab goes round the three boxes and the two buttons, never to a label.
    void labelsStayOutOfTheTabOrder() {
        TForm1& form = *Form1;
        form.Edit1->setFocus(Qt::TabFocusReason);
        QWidgetList reached;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        const QWidgetList expected{form.Edit2, form.Edit3, form.Button1, form.Button2, form.Edit1};
        QCOMPARE(reached, expected);
    }
};

KVUR_WINDOW_TEST_MAIN(CopyTest)
#include "copy_test.moc"
