// SPDX-License-Identifier: MIT
// Copying what the window shows: the report and the verdict from their
// context menus, whole, without moving the focus; the labels stay out of the
// tab order.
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
        QCOMPARE(QApplication::focusWidget(), form.Edit2);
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
