// SPDX-License-Identifier: MIT
// What a screen reader can read of the result labels: the whole caption
// through the text interface, character by character, and a name of bounded
// length however long the caption. The window is a frame named by its
// caption, and the error box's message has a text interface too, which
// holds the whole message.
#include "tests/window/window_test.h"
#include "window/accessibility.h"
#include "tests/window/modal_box.h"
#include "window/forms/accessible_label.h"
#include "window/forms/accessible_window.h"
#include "window/forms/error_box.h"

#include <QAccessible>
#include <QLabel>

using kvur::forms::MaxAccessibleNameCharacters;
using kvur::forms::TLabel;

namespace {

QAccessibleInterface* Described(TLabel* label) { return QAccessible::queryAccessibleInterface(label); }

}  // namespace

class AccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        kvur::forms::InstallLabelAccessibility();
        kvur::forms::InstallWindowAccessibility();
        kvur::DescribeForScreenReaders(ShowForm1());
    }

    void windowIsAFrameNamedByItsCaption() {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), Form1->windowTitle());
        QCOMPARE(window->childCount(), 1);
        QCOMPARE(window->child(0)->object(), Form1->viewport());
    }

    // The box draws a long message shortened; its text interface holds it
    // whole, with the full stop that the box adds.
    void errorBoxMessageHasTheWholeText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << "Floating point overflow" << "Floating point overflow.";
        const QString digits = "'1" + QString(5000, u'0') + "2' is not a valid floating point value";
        QTest::newRow("longer than is drawn") << digits << digits + ".";
    }
    void errorBoxMessageHasTheWholeText() {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QString name, offered;
        int role = -1;
        const auto shown = OnModalBox([&](QMessageBox& box) {
            QAccessibleInterface* described =
                QAccessible::queryAccessibleInterface(box.findChild<QLabel*>("qt_msgbox_label"));
            role = described->role();
            name = described->text(QAccessible::Name);
            if (QAccessibleTextInterface* whole = described->textInterface()) {
                offered = whole->text(0, whole->characterCount());
            }
            box.button(QMessageBox::Ok)->click();
        });
        kvur::forms::ShowErrorBox(Form1, QString(), message.toStdString());
        QVERIFY(*shown);
        QCOMPARE(role, QAccessible::StaticText);
        QCOMPARE(offered, text);
        // The name is what the box draws.
        QCOMPARE(name.left(10), text.left(10));
        QVERIFY(name == text || name.size() < text.size());
    }

    void textIsTheWholeCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("report") << "D=5*5-4*1*6=1";
        QTest::newRow("verdict") << "Уравнение имеет два корня";
        QTest::newRow("report of 300000 characters") << "D=" + QString(299980, u'7') + "*1-4*1*1=1e+15";
    }
    void textIsTheWholeCaption() {
        QFETCH(QString, caption);
        TLabel* label = Form1->Label3;
        label->setCaption(caption);
        QAccessibleTextInterface* text = Described(label)->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->characterCount(), caption.size());
        QCOMPARE(text->text(0, text->characterCount()), caption);
        QCOMPARE(text->text(2, 3), caption.mid(2, 1));
        QCOMPARE(text->selectionCount(), 0);
        int start = -1, end = -1;
        const QString last = text->textAtOffset(static_cast<int>(caption.size()) - 1, QAccessible::CharBoundary, &start, &end);
        QCOMPARE(last, caption.right(1));
        QCOMPARE(end, caption.size());
    }

    void nameIsBounded_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("whole");
        QTest::newRow("short report") << "D=5*5-4*1*6=1" << true;
        QTest::newRow("as long as a name may be") << QString(MaxAccessibleNameCharacters, u'7') << true;
        QTest::newRow("one more") << QString(MaxAccessibleNameCharacters + 1, u'7') << false;
        QTest::newRow("two mebibytes") << "D=1" + QString(2 << 20, u'0') + "*1-4*1*1=2" << false;
    }
    void nameIsBounded() {
        QFETCH(QString, caption);
        QFETCH(bool, whole);
        TLabel* label = Form1->Label3;
        label->setCaption(caption);
        const QString name = Described(label)->text(QAccessible::Name);
        if (whole) {
            QCOMPARE(name, caption);
            return;
        }
        QCOMPARE(name.size(), MaxAccessibleNameCharacters);
        QVERIFY(name.contains(u'…'));
        QVERIFY(caption.startsWith(name.left(name.indexOf(u'…'))));
        QVERIFY(caption.endsWith(name.mid(name.indexOf(u'…') + 1)));
    }

    // Each character of a caption drawn whole is where the label draws it:
    // side by side, left to right, from the label's left edge, as high as
    // the label.
    void charactersLieInTheLabel() {
        TLabel* label = Form1->Label4;
        label->setCaption("Уравнение имеет два корня");
        QAccessibleTextInterface* text = Described(label)->textInterface();
        const QRect bounds(label->mapToGlobal(QPoint(0, 0)), label->size());
        int right = bounds.left();
        for (int i = 0; i < text->characterCount(); ++i) {
            const QRect character = text->characterRect(i);
            QVERIFY2(bounds.contains(character.topLeft()), qPrintable(QString::number(i)));
            QCOMPARE(character.top(), bounds.top());
            QCOMPARE(character.height(), bounds.height());
            QCOMPARE(character.left(), right);
            right = character.left() + character.width();
            QCOMPARE(text->offsetAtPoint(character.center()), i);
        }
    }
};

KVUR_WINDOW_TEST_MAIN(AccessibleTest)
#include "accessible_test.moc"
