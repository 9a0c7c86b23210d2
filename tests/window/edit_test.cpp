// SPDX-License-Identifier: MIT
// The edit box's editing as users expect it of a line edit, with large
// edits (pastes and removals of more than LargeEditCharacters) made as one
// step each: typed, pasted, cut, deleted and undone from the keyboard and
// from the context menu.
#include "tests/window/modal_box.h"
#include "tests/window/window_test.h"
#include "window/forms/edit.h"

#include <QClipboard>
#include <QContextMenuEvent>

using kvur::forms::KeptForUndoCharacters;
using kvur::forms::LargeEditCharacters;
using kvur::forms::MaxOwnUndoRecords;
using kvur::forms::TEdit;

namespace {

const QString large(LargeEditCharacters + 1, u'7');

// The first keys of `sequence` (Ctrl+Z for Undo, …) pressed in `box`.
void Press(TEdit* box, QKeySequence::StandardKey sequence) {
    const QKeyCombination keys = QKeySequence::keyBindings(sequence).value(0)[0];
    QTest::keyClick(box, keys.key(), keys.keyboardModifiers());
}

// Picks the item named `name` (QLineEdit's names: "edit-undo", "edit-paste",
// …) from the box's context menu; false when it is missing or disabled.
bool PickFromMenu(TEdit* box, const QString& name) {
    bool picked = false;
    OnPopupMenu([&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (action->objectName() != name || !action->isEnabled()) continue;
            picked = true;
            menu.close();
            action->trigger();
            return;
        }
        menu.close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, box->rect().center(), box->mapToGlobal(box->rect().center()));
    QApplication::sendEvent(box, &event);
    return picked;
}

}  // namespace

class EditTest : public QObject {
    Q_OBJECT

    TEdit* box = nullptr;

private slots:
    void initTestCase() { box = ShowForm1().Edit2; }

    void init() {
        box->setText(QString());
        box->setFocus(Qt::TabFocusReason);
        QGuiApplication::clipboard()->clear();
    }

    // Typing stays QLineEdit's: one undo step for the word typed.
    void smallEditsUndoAsBefore() {
        QTest::keyClicks(box, "123");
        QGuiApplication::clipboard()->setText("45");
        Press(box, QKeySequence::Paste);
        QCOMPARE(box->text(), QString("12345"));
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QString("123"));
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QString());
        Press(box, QKeySequence::Redo);
        QCOMPARE(box->text(), QString("123"));
    }

    // A large paste at the caret is one step: undone and redone whole.
    void largePasteIsOneStep() {
        QTest::keyClicks(box, "12");
        QTest::keyClick(box, Qt::Key_Left);
        QGuiApplication::clipboard()->setText(large);
        Press(box, QKeySequence::Paste);
        QCOMPARE(box->text(), "1" + large + "2");
        QCOMPARE(box->cursorPosition(), 1 + large.size());
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QString("12"));
        QCOMPARE(box->cursorPosition(), 1);
        Press(box, QKeySequence::Redo);
        QCOMPARE(box->text(), "1" + large + "2");
        // Typing after it is QLineEdit's again, undone first.
        QTest::keyClicks(box, "5");
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), "1" + large + "2");
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QString("12"));
    }

    void largeSelectionReplaced_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("left");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << QString("12");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << QString("12");
        QTest::newRow("typed 5") << int(Qt::Key_5) << QString("152");
    }
    void largeSelectionReplaced() {
        QFETCH(int, key);
        QFETCH(QString, left);
        box->setText("1" + large + "2");
        box->setSelection(1, static_cast<int>(large.size()));
        QTest::keyClick(box, static_cast<Qt::Key>(key));
        QCOMPARE(box->text(), left);
        QCOMPARE(box->cursorPosition(), left.size() - 1);
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), "1" + large + "2");
        QCOMPARE(box->selectedText(), large);
    }

    void largeCut() {
        box->setText(large);
        box->selectAll();
        Press(box, QKeySequence::Cut);
        QCOMPARE(box->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), large);
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), large);
    }

    // The context menu's items do the same as their keys.
    void contextMenu() {
        QGuiApplication::clipboard()->setText(large);
        QVERIFY(PickFromMenu(box, "edit-paste"));
        QCOMPARE(box->text(), large);
        box->selectAll();
        QVERIFY(PickFromMenu(box, "edit-delete"));
        QCOMPARE(box->text(), QString());
        QVERIFY(PickFromMenu(box, "edit-undo"));
        QCOMPARE(box->text(), large);
        QVERIFY(PickFromMenu(box, "edit-redo"));
        QCOMPARE(box->text(), QString());
        QVERIFY(!PickFromMenu(box, "edit-redo"));
        QVERIFY(PickFromMenu(box, "edit-undo"));
        box->selectAll();
        QVERIFY(PickFromMenu(box, "edit-cut"));
        QCOMPARE(box->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), large);
    }

    // The middle click pastes the primary selection at the caret.
    void largeMiddleClickPaste() {
        if (!QGuiApplication::clipboard()->supportsSelection()) QSKIP("no primary selection on this platform");
        box->setText("12");
        QGuiApplication::clipboard()->setText(large, QClipboard::Selection);
        QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(box->width() - 2, box->height() / 2));
        QCOMPARE(box->text(), "12" + large);
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QString("12"));
    }

    // Many small edits: QLineEdit's steps are merged into one once they
    // hold MaxOwnUndoRecords records, and Undo goes back over them at once.
    void manyEditsMergeIntoOne() {
        box->setText("9");
        box->end(false);
        QTest::keyClicks(box, QString(MaxOwnUndoRecords / 3 + 1, u'1'));
        QCoreApplication::processEvents();
        QTest::keyClicks(box, "x");
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), "9" + QString(MaxOwnUndoRecords / 3 + 1, u'1'));
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QString("9"));
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QString("9"));
        Press(box, QKeySequence::Redo);
        QCOMPARE(box->text(), "9" + QString(MaxOwnUndoRecords / 3 + 1, u'1'));
    }

    // A text set by the program is where Undo stops, as with QLineEdit.
    void setTextIsWhereUndoStops() {
        box->setText(large);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        box->setText("5");
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QString("5"));
    }

    // A text larger than KeptForUndoCharacters is not kept: once it is
    // cleared, its memory is free and Undo has nothing to bring back.
    void clearedMegabytesAreNotKept() {
        const QString huge(KeptForUndoCharacters + 1, u'7');
        QGuiApplication::clipboard()->setText(huge);
        Press(box, QKeySequence::Paste);
        QGuiApplication::clipboard()->clear();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QString());
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QString());
        // Where the desktop has a primary selection, the removed text is
        // no longer offered there.
        if (QGuiApplication::clipboard()->supportsSelection()) {
            QVERIFY(QGuiApplication::clipboard()->text(QClipboard::Selection).size() < huge.size());
        }
    }
};

KVUR_WINDOW_TEST_MAIN(EditTest)
#include "edit_test.moc"
