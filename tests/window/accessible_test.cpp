// SPDX-License-Identifier: MIT
// What a screen reader can read of the result labels: the whole caption
// through the text interface, character by character, and a name of bounded
// length however long the caption.
#include "tests/window/window_test.h"
#include "window/accessibility.h"
#include "window/forms/accessible_label.h"

#include <QAccessible>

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
        kvur::DescribeForScreenReaders(ShowForm1());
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
