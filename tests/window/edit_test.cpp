// SPDX-License-Identifier: MIT
// The edit box's editing as users expect it of a line edit, with large
// edits (pastes and removals of more than LargeEditCharacters) made as one
// step each: typed, pasted, cut, deleted and undone from the keyboard and
// from the context menu; the keypad's decimal key; the view of a long text;
// the caret and selection by keys and mouse, input methods, drops and the
// screen reader's interfaces.
#include "tests/window/modal_box.h"
#include "tests/window/window_test.h"
#include "window/forms/edit.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QProxyStyle>
#include <QTextCharFormat>

#include <climits>
#include <memory>
#include <optional>

using kvur::forms::KeptForUndoCharacters;
using kvur::forms::LargeEditCharacters;
using kvur::forms::MaxOwnUndoRecords;
using kvur::forms::TEdit;

namespace {

const QString large(LargeEditCharacters + 1, u'7');

// "1234567890" over and over, `length` characters.
QString Digits(qsizetype length) {
    QString digits;
    digits.reserve(length);
    while (digits.size() < length) digits += QStringLiteral("1234567890");
    digits.truncate(length);
    return digits;
}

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

// An input method's event: a preedit text with its attributes, and a
// commit that replaces `replacementLength` characters from
// `replacementStart`, counted from the caret.
struct InputMethodEdit {
    QString preedit;
    QList<QInputMethodEvent::Attribute> attributes;
    QString commit;
    int replacementStart = 0;
    int replacementLength = 0;
};

InputMethodEdit Preedit(const QString& text, const QList<QInputMethodEvent::Attribute>& attributes = {}) {
    return {text, attributes, {}, 0, 0};
}

InputMethodEdit Commit(const QString& text, int replacementStart = 0, int replacementLength = 0) {
    return {{}, {}, text, replacementStart, replacementLength};
}

// A preedit text's characters from `start` drawn on a red ground.
QInputMethodEvent::Attribute RedFrom(int start, int length) {
    QTextCharFormat format;
    format.setBackground(Qt::red);
    return {QInputMethodEvent::TextFormat, start, length, format};
}

QInputMethodEvent::Attribute CaretAt(int start) { return {QInputMethodEvent::Cursor, start, 1, {}}; }

QInputMethodEvent::Attribute Selecting(int start, int length) {
    return {QInputMethodEvent::Selection, start, length, {}};
}

// What the box holds and shows after `edit`, sent to it: its text, caret
// and selection, the caret's rectangle and its picture.
struct Shown {
    QString text;
    int cursor;
    int anchor;
    QRect caret;
    QImage picture;
    bool errorBox;
};

Shown AfterInputMethod(TEdit* box, const InputMethodEdit& edit) {
    box->setText(QStringLiteral("12345678901234567890123"));
    box->setCursorPosition(20);
    QInputMethodEvent event(edit.preedit, edit.attributes);
    event.setCommitString(edit.commit, edit.replacementStart, edit.replacementLength);
    const std::shared_ptr<bool> errorBox =
        OnShown<QMessageBox>(&QApplication::activeModalWidget, [](QMessageBox& shown) { shown.close(); }, 50);
    QApplication::sendEvent(box, &event);
    const int begin = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const int end = begin + box->selectionLength();
    const int anchor = box->cursorPosition() == begin ? end : begin;
    return {box->text(), box->cursorPosition(), anchor, box->inputMethodQuery(Qt::ImCursorRectangle).toRect(),
            box->grab().toImage(), *errorBox};
}

// A style that counts what the box asks of it: the box asks for its text's
// rectangle (SE_LineEditContents and the frame's width) before it lays out
// anything, so no question means no layout.
class CountingStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        ++asked;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
        ++asked;
        return QProxyStyle::subElementRect(element, option, widget);
    }
    mutable int asked = 0;
};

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

    // Undo from a text of more than KeptForUndoCharacters (a paste that
    // makes it so) keeps one step to redo, and the paste redone can be
    // undone and redone again.
    void redoAfterUndoFromMegabytes() {
        const QString digits = Digits(13);
        const QString pasted = Digits(KeptForUndoCharacters - 12);
        box->setText(digits);
        QGuiApplication::clipboard()->setText(pasted);
        Press(box, QKeySequence::Paste);
        QVERIFY(box->text().size() > KeptForUndoCharacters);
        for (int turn = 0; turn < 2; ++turn) {
            Press(box, QKeySequence::Undo);
            QCOMPARE(box->text(), digits);
            Press(box, QKeySequence::Redo);
            QCOMPARE(box->text(), digits + pasted);
            QCOMPARE(box->cursorPosition(), box->text().size());
        }
        Press(box, QKeySequence::Redo);
        QCOMPARE(box->text(), digits + pasted);
    }

    // The keypad's decimal key types the program's separator, whatever the
    // layout gives it; the main keyboard's keys type themselves, and a key
    // with no meaning types nothing.
    void keypadDecimalKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QByteArray>("locale");  // empty: the tests' own, whose point is '.'
        QTest::addColumn<QString>("typed");
        const QByteArray comma("de_DE.UTF-8");
        QTest::newRow("keypad . under ,") << int(Qt::Key_Period) << true << comma << ",";
        QTest::newRow("keypad , under .") << int(Qt::Key_Comma) << true << QByteArray() << ".";
        QTest::newRow("keypad . under .") << int(Qt::Key_Period) << true << QByteArray() << ".";
        QTest::newRow("main . under ,") << int(Qt::Key_Period) << false << comma << ".";
        QTest::newRow("main , under .") << int(Qt::Key_Comma) << false << QByteArray() << ",";
        QTest::newRow("F5 under ,") << int(Qt::Key_F5) << false << comma << "";
    }
    void keypadDecimalKey() {
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(QByteArray, locale);
        QFETCH(QString, typed);
        std::optional<UserLocale> user;
        if (!locale.isEmpty()) {
            user.emplace(locale.constData());
            if (!user->Built()) QSKIP("the test locales were not built (localedef missing)");
        }
        QTest::keyClicks(box, "12");
        QTest::keyClick(box, static_cast<Qt::Key>(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QTest::keyClicks(box, "5");
        QCOMPARE(box->text(), "12" + typed + "5");
    }

    // A box of a mebibyte shows its end, with the caret there, as a box
    // that holds only the end shows it; at Home, its start. Another box of
    // the same width and font shows the short text; neither has the focus.
    void longTextIsShownAtTheCaret() {
        TEdit* other = Form1->Edit3;
        const QString text = Digits(1 << 20);
        box->setText(text);
        other->setText(text.right(64));
        Form1->Button1->setFocus();
        QCOMPARE(box->grab().toImage(), other->grab().toImage());
        box->setCursorPosition(0);
        other->setText(text.left(64));
        other->setCursorPosition(0);
        QCOMPARE(box->grab().toImage(), other->grab().toImage());
        other->clear();
    }

    // The caret's keys over a long text: to its start, selecting, and from
    // word to word.
    void caretKeys() {
        box->setText(Digits(1 << 20));
        Press(box, QKeySequence::SelectStartOfLine);
        QCOMPARE(box->selectionLength(), 1 << 20);
        QCOMPARE(box->cursorPosition(), 0);
        Press(box, QKeySequence::MoveToNextChar);  // the selection collapses to its end
        QCOMPARE(box->cursorPosition(), 1 << 20);
        QVERIFY(!box->hasSelectedText());
        box->setText("12 345 678");
        Press(box, QKeySequence::MoveToPreviousWord);
        QCOMPARE(box->cursorPosition(), 7);
        Press(box, QKeySequence::MoveToStartOfLine);
        Press(box, QKeySequence::MoveToNextWord);
        QCOMPARE(box->cursorPosition(), 3);
        Press(box, QKeySequence::SelectNextChar);
        QCOMPARE(box->selectedText(), QString("3"));
        Press(box, QKeySequence::MoveToPreviousChar);  // to the selection's start
        QCOMPARE(box->cursorPosition(), 3);
        QVERIFY(!box->hasSelectedText());
        Press(box, QKeySequence::DeleteEndOfWord);
        QCOMPARE(box->text(), QString("12 678"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QString("12678"));
        // Characters erased one after another are one step, as typed ones are.
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QString("12 345 678"));
        QCOMPARE(box->cursorPosition(), 3);
    }

    // Dragging the mouse over the text selects it; a double click selects
    // a word.
    void mouseSelects() {
        box->setText("1 23");
        const int middle = box->height() / 2;
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(3, middle));
        QTest::mouseMove(box, QPoint(box->width() - 3, middle));
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(box->width() - 3, middle));
        QVERIFY(box->selectedText().startsWith(u'1'));
        QVERIFY(box->selectionLength() > 1);
        box->setText("12 345");
        box->setCursorPosition(0);
        const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(caret.center().x() + 4, middle));
        QCOMPARE(box->selectedText(), QString("12"));
    }

    // An input method's preedit text is shown, not yet typed; its commit is
    // typed, over the characters that it names.
    void inputMethod() {
        box->setText("12");
        QInputMethodEvent preedit(QStringLiteral("34"), {});
        QApplication::sendEvent(box, &preedit);
        QCOMPARE(box->text(), QString("12"));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("34"));
        QApplication::sendEvent(box, &commit);
        QCOMPARE(box->text(), QString("1234"));
        QInputMethodEvent replace;
        replace.setCommitString(QStringLiteral("5"), -1, 1);
        QApplication::sendEvent(box, &replace);
        QCOMPARE(box->text(), QString("1235"));
        QCOMPARE(box->inputMethodQuery(Qt::ImSurroundingText).toString(), QString("1235"));
        QCOMPARE(box->inputMethodQuery(Qt::ImCursorPosition).toInt(), 4);
    }

    // Ranges that reach past the preedit text or the box's text, or that
    // overflow an int when added up, are cut to what is there or dropped:
    // each hostile event does what its sane twin does, changes no text
    // that it does not name, and brings up no error box.
    void hostileInputMethodEvents() {
        constexpr int most = INT_MAX;
        constexpr int least = INT_MIN;
        const struct {
            const char* name;
            InputMethodEdit hostile;
            InputMethodEdit sane;
        } cases[] = {
            {"format from -5, 2^31-1 long", Preedit("34", {RedFrom(-5, most)}), Preedit("34", {RedFrom(0, 2)})},
            {"format from 1, 2^31-1 long", Preedit("34", {RedFrom(1, most)}), Preedit("34", {RedFrom(1, 1)})},
            {"format from 2^31-1", Preedit("34", {RedFrom(most, most)}), Preedit("34")},
            {"format from -2^31", Preedit("34", {RedFrom(least, 1)}), Preedit("34")},
            {"format of negative length", Preedit("34", {RedFrom(2, -5)}), Preedit("34")},
            {"caret at 2^31-1", Preedit("34", {CaretAt(most)}), Preedit("34")},
            {"caret at -2^31", Preedit("34", {CaretAt(least)}), Preedit("34")},
            {"replacement from 2^31-1", Commit("x", most, 1), Commit("x")},
            {"replacement from -2^31", Commit("x", least, 1), Commit("x")},
            {"replacement 2^31-1 long", Commit("x", 0, most), Commit("x", 0, 3)},
            {"replacement from -5, 2^31-1 long", Commit("x", -5, most), Commit("x", -5, 8)},
            {"removal 2^31-1 long", Commit("", -1, most), Commit("", -1, 4)},
            {"removal from 2^31-1", Commit("", most, most), Commit("")},
            {"selection from 2^31-1", Preedit("", {Selecting(most, most)}), Preedit("")},
            {"selection from 5, 2^31-1 long", Preedit("", {Selecting(5, most)}), Preedit("", {Selecting(5, 18)})},
            {"selection from 5, -2^31 long", Preedit("", {Selecting(5, least)}), Preedit("", {Selecting(5, -5)})},
        };
        for (const auto& edit : cases) {
            const Shown hostile = AfterInputMethod(box, edit.hostile);
            const Shown sane = AfterInputMethod(box, edit.sane);
            QVERIFY2(!hostile.errorBox, edit.name);
            QVERIFY2(hostile.text == sane.text, edit.name);
            QVERIFY2(hostile.cursor == sane.cursor && hostile.anchor == sane.anchor, edit.name);
            QVERIFY2(hostile.caret == sane.caret, edit.name);
            QVERIFY2(hostile.picture == sane.picture, edit.name);
        }
        // The sane twins do what they name.
        QCOMPARE(AfterInputMethod(box, Commit("x", 0, 3)).text, QString("12345678901234567890x"));
        QCOMPARE(AfterInputMethod(box, Commit("x")).text, QString("12345678901234567890x123"));
        const Shown plain = AfterInputMethod(box, Preedit("34"));
        QVERIFY(AfterInputMethod(box, Preedit("34", {RedFrom(0, 2)})).picture != plain.picture);
        QVERIFY(AfterInputMethod(box, Preedit("34", {CaretAt(0)})).caret != plain.caret);
    }

    // Text dropped on the box is inserted where it falls, as one step.
    void drop() {
        box->setText("12");
        QMimeData dropped;
        dropped.setText(QStringLiteral("34"));
        const QPoint at(box->width() - 3, box->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(box, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent event(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(box, &event);
        QCOMPARE(box->text(), QString("1234"));
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QString("12"));
    }

    // A screen reader reads the whole text and the caret, and edits the
    // text, an edit that Undo takes back.
    void screenReader() {
        box->setText("12");
        QAccessibleInterface* described = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(described->role(), QAccessible::EditableText);
        QVERIFY(described->state().editable);
        QAccessibleTextInterface* text = described->textInterface();
        QCOMPARE(text->characterCount(), 2);
        QCOMPARE(text->text(0, 2), QString("12"));
        QCOMPARE(text->cursorPosition(), 2);
        const QRect first = text->characterRect(0);
        QVERIFY(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()).contains(first));
        QCOMPARE(text->offsetAtPoint(first.center()), 0);
        described->editableTextInterface()->replaceText(0, 2, QStringLiteral("345"));
        QCOMPARE(box->text(), QString("345"));
        QCOMPARE(described->text(QAccessible::Value), QString("345"));
        Press(box, QKeySequence::Undo);
        QCOMPARE(box->text(), QString("12"));
    }

    // Offsets past the text have no character: their rectangle is empty and
    // costs nothing (nothing is asked of the style, so nothing is laid
    // out), as a screen reader's range over 0…2^31-1 asks every one of them.
    void screenReaderOffsetsPastTheText() {
        box->setText(QStringLiteral("12345"));
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
        CountingStyle style;
        box->setStyle(&style);
        for (const int offset : {5, 6, INT_MAX, -1, INT_MIN}) {
            style.asked = 0;
            QCOMPARE(text->characterRect(offset), QRect());
            QCOMPARE(style.asked, 0);
        }
        style.asked = 0;
        QVERIFY(!text->characterRect(4).isEmpty());
        QVERIFY(style.asked > 0);
        box->setStyle(nullptr);
    }

    // The view lays out at most a few thousand characters from its first,
    // however little room they take: after a mebibyte of characters that
    // draw nothing, a digit is out of view (its rectangle empty), found so
    // without laying anything out, while the characters at the start are
    // in view.
    void viewOfCharactersThatDrawNothing() {
        box->setText(QString(1 << 20, QChar(0x200B)) + u'5');
        box->setCursorPosition(0);
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
        CountingStyle style;
        box->setStyle(&style);
        QCOMPARE(text->characterRect(1 << 20), QRect());
        QCOMPARE(style.asked, 0);
        QVERIFY(!text->characterRect(0).isEmpty());
        box->setStyle(nullptr);
    }

    // Attribute runs end within the text, and selections whose ends lie far
    // outside it are cut to it before their length is taken.
    void screenReaderRangesStayInTheText() {
        box->setText(QStringLiteral("12345"));
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
        const struct {
            int offset, start, end;
        } runs[] = {{0, 0, 5}, {4, 0, 5}, {5, 5, 5}, {INT_MAX, 5, 5}, {-1, 0, 0}, {INT_MIN, 0, 0}};
        for (const auto& run : runs) {
            int start = -2, end = -2;
            text->attributes(run.offset, &start, &end);
            QCOMPARE(std::pair(start, end), std::pair(run.start, run.end));
        }
        const struct {
            int start, end;  // asked for
            int anchor, cursor;
        } selections[] = {
            {INT_MIN, INT_MAX, 0, 5}, {2, INT_MAX, 2, 5}, {INT_MAX, 1, 5, 1}, {INT_MAX, INT_MIN, 5, 0}, {-5, -1, 0, 0},
        };
        for (const auto& selection : selections) {
            box->deselect();
            text->setSelection(0, selection.start, selection.end);
            QCOMPARE(box->cursorPosition(), selection.cursor);
            QCOMPARE(box->selectionLength(), std::abs(selection.cursor - selection.anchor));
            int start = -2, end = -2;
            text->selection(0, &start, &end);
            const auto [begin, finish] = std::minmax(selection.anchor, selection.cursor);
            QCOMPARE(std::pair(start, end), std::pair(begin, finish));
        }
    }
};

KVUR_WINDOW_TEST_MAIN(EditTest)
#include "edit_test.moc"
